#include "platform/engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pellora {

namespace {
int g_Fd = -1;
std::filesystem::path g_Folder;
}  // namespace

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder) {
    if (g_Fd >= 0 && g_Folder == folder) return {Outcome::Held, {}};
    Release();
    const std::filesystem::path file = folder / kFileName;
    // Not through a link (it could make the file anywhere), and never waiting on a pipe in its place;
    // close-on-exec so that no program started later holds the folder after we end.
    const int fd =
        ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return {Outcome::Unavailable, "cannot open " + file.string() + ": " + std::strerror(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {Outcome::Unavailable, file.string() + " is not a regular file"};
    }
    int result;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {Outcome::InUse, {}};
        return {Outcome::Unavailable, "cannot lock " + file.string() + ": " + std::strerror(error)};
    }
    g_Fd = fd;
    g_Folder = folder;
    return {Outcome::Held, {}};
}

const std::filesystem::path& FolderLock::held() {
    return g_Folder;
}

void FolderLock::Release() {
    if (g_Fd >= 0) ::close(g_Fd);
    g_Fd = -1;
    g_Folder.clear();
}

}  // namespace pellora
