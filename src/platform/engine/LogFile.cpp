/*
 * Appends log lines to a file and tracks its size in memory, so the limit check needs no stat call
 * per line. Open and WriteLine both send a full file through Rotate, which closes it, shifts the
 * older copies and starts a new one. A null m_File is the closed state: a failed rotation ends
 * there, and WriteLine then drops its lines.
 */
#include "platform/engine/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/engine/BaseDirectories.h"

namespace pellora {

namespace {
// With kKeptFiles at 3, n = 0 is the live log itself, and 1 and 2 are NAME.1 and NAME.2.
std::filesystem::path Older(const std::filesystem::path& file, int n) {
    return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
}

// Opens the log for appending: never through a symbolic link (the log would land in whatever file
// it names), never a FIFO or device (opening one may wait forever), never truncating. `fresh` asks
// for a file that does not exist yet, so a file rotation could not move is never reused as empty.
std::FILE* OpenForAppend(const std::filesystem::path& file, bool fresh, std::uintmax_t& size,
                         std::string& error) {
    const int flags =
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (fresh ? O_EXCL : 0);
    const int fd = ::open(file.c_str(), flags, 0644);
    if (fd < 0) {
        // Saved first, as the lstat calls below may overwrite errno before strerror reads it.
        const int e = errno;
        struct stat seen {};
        if (::lstat(file.c_str(), &seen) == 0 && S_ISLNK(seen.st_mode))
            error = "the log file " + file.string() + " is a symbolic link";
        else if (::lstat(file.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode))
            error = "the log file " + file.string() + " is not a regular file";
        else if (fresh && e == EEXIST)
            error = "cannot rotate the log file " + file.string() + ": it could not be moved aside";
        else
            error = "cannot open the log file " + file.string() + ": " + std::strerror(e);
        return nullptr;
    }
    // Checks what the descriptor really refers to, since a FIFO that has a reader opens without
    // error.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        error = "the log file " + file.string() + " is not a regular file";
        return nullptr;
    }
    std::FILE* out = ::fdopen(fd, "a");
    if (!out) {
        error = "cannot open the log file " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    size = static_cast<std::uintmax_t>(opened.st_size);
    return out;
}
}  // namespace

std::filesystem::path LogFile::DefaultPath(std::string* problem) {
    BaseDirectories::Found found = BaseDirectories::Find(BaseDirectories::Kind::State, "pellora");
    if (found.folder.empty()) {
        if (problem) *problem = found.problem;
        return {};
    }
    return found.folder / "pellora.log";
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
    m_Error.clear();
    m_File = OpenForAppend(file, false, m_Size, m_Error);
    if (m_File && m_Size >= m_MaxBytes) Rotate();
    if (!m_File) {
        // Handed to the caller and cleared, so TakeError does not report the same failure again.
        error = m_Error;
        m_Error.clear();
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
    // Oldest first, so each rename moves into a vacated name: NAME.2 goes, NAME.1 becomes NAME.2,
    // NAME becomes NAME.1. Errors in ec are ignored; if NAME itself stays put, the exclusive open
    // below fails and leaves the log closed with m_Error set.
    std::filesystem::remove(Older(m_Path, kKeptFiles - 1), ec);
    for (int n = kKeptFiles - 2; n >= 0; --n)
        std::filesystem::rename(Older(m_Path, n), Older(m_Path, n + 1), ec);
    m_File = OpenForAppend(m_Path, true, m_Size, m_Error);
}

std::string LogFile::TakeError() {
    return std::exchange(m_Error, std::string());
}

void LogFile::WriteLine(const std::string& line) {
    if (!m_File) return;
    // The 1 is the newline. With a limit of 1048576 and a size of 1048570, a 5-character line fits
    // exactly and a 6-character one rotates. An empty file takes a line of any length, since
    // rotating would gain no room.
    if (m_Size > 0 && m_Size + line.size() + 1 > m_MaxBytes) {
        Rotate();
        if (!m_File) return;
    }
    std::fwrite(line.data(), 1, line.size(), m_File);
    std::fputc('\n', m_File);
    std::fflush(m_File);
    m_Size += line.size() + 1;
}

}  // namespace pellora
