#include "core/serialization/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace pellora {

namespace {

AtomicFile::FaultHook& Hook() {
    static AtomicFile::FaultHook hook;
    return hook;
}

// A hook that throws takes the same way out as a real failure at that step.
void Fault(AtomicFile::Step step) {
    if (Hook()) Hook()(step);
}

IOError SystemError(const std::string& what, const std::filesystem::path& path, int error) {
    return IOError(what + " " + path.string() + ": " + std::strerror(error));
}

// write() may take fewer bytes than offered: if 600 of 1000 are taken, the loop goes on with the
// remaining 400.
void WriteFully(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw SystemError("cannot write", path, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Closes the descriptor and removes the temporary file unless the replacement went through.
class TempFile {
public:
    explicit TempFile(const std::filesystem::path& target) {
        // In the target's own folder, because rename() cannot cross file systems.
        std::string pattern = target.string() + ".tmp-XXXXXX";
        m_Fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_Fd < 0) throw SystemError("cannot create a temporary file next to", target, errno);
        // Taken only now, since mkostemp puts the real name into pattern in place of the X's.
        m_Path = pattern;
        // Tells other processes' clean-up that this file is alive. A file system without locks still
        // has the age rule.
        while (::flock(m_Fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~TempFile() {
        if (m_Fd >= 0) ::close(m_Fd);
        if (!m_Committed) ::unlink(m_Path.c_str());
    }
    // A copy would close the descriptor and remove the file a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return m_Fd; }
    const std::filesystem::path& path() const { return m_Path; }
    void Close() {
        const int fd = m_Fd;
        // Cleared before close(), so that the destructor does not close the same number again when
        // close() reports an error.
        m_Fd = -1;
        if (::close(fd) != 0) throw SystemError("cannot close", m_Path, errno);
    }
    // After the rename the temporary name is no longer ours to remove.
    void Commit() { m_Committed = true; }

private:
    int m_Fd = -1;
    std::filesystem::path m_Path;
    bool m_Committed = false;
};

// For the prefix "GameData.data.tmp-", "GameData.data.tmp-a1B2c3" matches; a longer or shorter
// ending does not.
bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Removes the file if it is still the one examined, it is old, and no writer holds its lock.
void RemoveIfStale(const std::filesystem::path& file, std::time_t now) {
    struct stat seen {};
    // lstat does not follow links, so a link with a matching name is left alone.
    if (::lstat(file.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) return;
    // A modification time in the future gives a negative age, which also counts as young.
    if (now - seen.st_mtime < AtomicFile::kStaleTemporaryFileSeconds) return;
    // The name may have changed hands since lstat: O_NOFOLLOW refuses a link, and O_NONBLOCK keeps
    // a pipe from stalling the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat held {};
    // A lock that cannot be had at once means a live writer. Matching inode and device show that
    // the opened file is the one whose age was checked.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_ino == seen.st_ino &&
        held.st_dev == seen.st_dev) {
        ::unlink(file.c_str());
    }
    ::close(fd);
}

// Leftovers of replacements that were killed between creating the temporary file and the rename.
// Only names of our exact pattern ("<name>.tmp-" and six characters from mkstemp) are touched.
void RemoveStaleTemporariesOf(const std::filesystem::path& target) {
    const std::string prefix = target.filename().string() + ".tmp-";
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::time_t now = std::time(nullptr);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (IsTemporaryName(it->path().filename().string(), prefix)) RemoveIfStale(it->path(), now);
    }
}

}  // namespace

void AtomicFile::Replace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    TempFile temp(target);
    Fault(Step::TempCreated);
    const std::size_t half = bytes.size() / 2;
    WriteFully(temp.fd(), bytes.data(), half, temp.path());
    Fault(Step::HalfWritten);
    WriteFully(temp.fd(), bytes.data() + half, bytes.size() - half, temp.path());
    Fault(Step::Written);
    if (::fsync(temp.fd()) != 0) throw SystemError("cannot flush", temp.path(), errno);
    temp.Close();
    Fault(Step::Synced);
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        throw SystemError("cannot replace", target, errno);
    temp.Commit();
    RemoveStaleTemporariesOf(target);
}

std::vector<std::uint8_t> AtomicFile::ReadAll(const std::filesystem::path& path, std::size_t maxSize) {
    // Without blocking: a pipe with no writer (or a device) in the file's place would otherwise hold
    // the caller forever. Only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw SystemError("cannot open", path, errno);
    try {
        struct stat info {};
        if (::fstat(fd, &info) != 0) throw SystemError("cannot read", path, errno);
        if (S_ISDIR(info.st_mode)) throw SystemError("cannot read", path, EISDIR);
        if (!S_ISREG(info.st_mode)) throw IOError("cannot read " + path.string() + ": not a regular file");
        Fault(Step::ReadOpened);
    } catch (...) {
        ::close(fd);
        throw;
    }
    std::vector<std::uint8_t> bytes;
    // Read in bounded chunks rather than trusting the reported size, which can change under us.
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throw SystemError("cannot read", path, error);
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<std::size_t>(got) > maxSize) {
            ::close(fd);
            throw FileTooLargeError("file " + path.string() + " is larger than " + std::to_string(maxSize) +
                                    " bytes");
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

// There is one hook at a time; a new one displaces the last.
void AtomicFile::SetFaultHook(FaultHook hook) {
    Hook() = std::move(hook);
}

}  // namespace pellora
