/*
 * Appends lines to a log file and moves it aside under a numbered name when the next line would
 * pass the size limit. Open sets the path, limit and starting size; WriteLine then counts bytes
 * itself and does nothing while no file is open.
 */
#include "platform/engine/LogFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pellora {

namespace {
std::filesystem::path Older(const std::filesystem::path& file, int n) {
    return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
}
}  // namespace

std::filesystem::path LogFile::DefaultPath() {
    // Relative values are to be ignored, as the base-directory rules say.
    std::filesystem::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        state = xdg;
    else if (const char* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        state = std::filesystem::path(home) / ".local" / "state";
    else
        return {};
    return state / "pellora" / "pellora.log";
}

LogFile::~LogFile() {
    Close();
}

bool LogFile::Open(const std::filesystem::path& file, std::string& error, std::uintmax_t maxBytes) {
    Close();
    m_Path = file;
    m_MaxBytes = maxBytes;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make the log folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    // A size that cannot be read, as for a file that does not exist yet, counts as zero.
    m_Size = ec ? 0 : size;
    if (m_Size >= m_MaxBytes)
        Rotate();
    else
        m_File = std::fopen(file.c_str(), "a");
    if (!m_File) {
        error = "cannot open the log file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void LogFile::Close() {
    if (m_File) std::fclose(m_File);
    m_File = nullptr;
}

void LogFile::Rotate() {
    Close();
    std::error_code ec;
    std::filesystem::remove(Older(m_Path, kKeptFiles - 1), ec);
    // Runs from the highest number down so that each target name is already free. With three kept
    // files, ".2" is removed, ".1" becomes ".2" and the current file becomes ".1". Rename errors
    // are ignored, since older files may not exist yet.
    for (int n = kKeptFiles - 2; n >= 0; --n)
        std::filesystem::rename(Older(m_Path, n), Older(m_Path, n + 1), ec);
    m_File = std::fopen(m_Path.c_str(), "w");
    m_Size = 0;
}

void LogFile::WriteLine(const std::string& line) {
    if (!m_File) return;
    // The extra 1 is the newline. With a limit of 100 and 90 bytes written, a 9-character line
    // still fits and a 10-character one rotates. An empty file takes a line of any length, as
    // rotating would gain no room.
    if (m_Size > 0 && m_Size + line.size() + 1 > m_MaxBytes) {
        Rotate();
        if (!m_File) return;
    }
    std::fwrite(line.data(), 1, line.size(), m_File);
    std::fputc('\n', m_File);
    // Flushing each line hands it to the system at once, so it is not lost in the buffer if the
    // process crashes.
    std::fflush(m_File);
    m_Size += line.size() + 1;
}

}  // namespace pellora
