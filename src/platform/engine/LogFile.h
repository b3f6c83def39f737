#pragma once
// The debug log's file: appended to, and rotated so it never grows past a few MiB. When the file
// reaches kMaxBytes it becomes NAME.1 (NAME.1 becomes NAME.2, and so on up to kKeptFiles - 1) and
// a new file starts, so the log and its older copies hold at most kKeptFiles * kMaxBytes. Lines
// are only ever appended: no file is truncated.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace pellora {

class LogFile {
public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
    static constexpr int kKeptFiles = 3;

    // Where the program keeps its log: pellora/pellora.log in the XDG state folder
    // (BaseDirectories: $XDG_STATE_HOME, else ~/.local/state), whose folder it creates; empty when
    // there is none, and then `problem` (when given) says why.
    static std::filesystem::path DefaultPath(std::string* problem = nullptr);

    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // Opens `file` for appending, making its folder; rotates first when it is already full.
    // Returns false (with the reason in `error`) when it cannot, or when `file` is a symbolic link
    // or not a regular file: those are left alone.
    bool Open(const std::filesystem::path& file, std::string& error, std::uintmax_t maxBytes = kMaxBytes);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }
    const std::filesystem::path& path() const { return m_Path; }

    // Appends one line (a newline is added) and flushes, so a crash keeps what came before it.
    // When the file is full and cannot be moved aside, the log is closed instead (the file keeps
    // every line) and TakeError says why.
    void WriteLine(const std::string& line);
    // Why the log closed itself, once; empty otherwise.
    std::string TakeError();

private:
    void Rotate();

    std::FILE* m_File = nullptr;
    std::filesystem::path m_Path;
    std::string m_Error;
    std::uintmax_t m_Size = 0, m_MaxBytes = kMaxBytes;
};

}  // namespace pellora
