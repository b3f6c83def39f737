// One copy per folder: the lock is the kernel's, so it goes with the process that held it, however
// that process ended, and the lock file it leaves behind never blocks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine/FolderLock.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;
using Outcome = FolderLock::Outcome;

// A child process that takes the folder's lock and then waits to be killed.
pid_t HoldInChild(const fs::path& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        const char held = FolderLock::Acquire(folder).outcome == Outcome::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    const bool ok = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
    return ok ? pid : -1;
}

class FolderLockTest : public ::testing::Test {
protected:
    void TearDown() override { FolderLock::Release(); }
    TempDir dir;
};

TEST_F(FolderLockTest, AFolderHeldByAnotherProcessIsInUseUntilThatProcessIsKilled) {
    const pid_t holder = HoldInChild(dir.path());
    ASSERT_GT(holder, 0);
    EXPECT_EQ(FolderLock::Acquire(dir.path()).outcome, Outcome::InUse);
    EXPECT_EQ(FolderLock::held(), fs::path());

    ::kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    // The killed copy's lock file stays; it does not block.
    ASSERT_TRUE(fs::is_regular_file(dir.path() / FolderLock::kFileName));
    EXPECT_EQ(FolderLock::Acquire(dir.path()).outcome, Outcome::Held);
    EXPECT_EQ(FolderLock::held(), dir.path());
    EXPECT_EQ(FolderLock::Acquire(dir.path()).outcome, Outcome::Held) << "asked again";

    // Now this process holds it, a new copy finds it in use.
    const pid_t second = ::fork();
    if (second == 0) {
        FolderLock::Release();  // the parent's open file is shared, not the lock's owner
        ::_exit(FolderLock::Acquire(dir.path()).outcome == Outcome::InUse ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(FolderLockTest, ALinkOrAPipeInThePlaceOfTheLockFileIsRefusedWithoutWaiting) {
    const fs::path file = dir.path() / FolderLock::kFileName;
    fs::create_symlink(dir.path() / "elsewhere", file);
    FolderLock::Result r = FolderLock::Acquire(dir.path());
    EXPECT_EQ(r.outcome, Outcome::Unavailable);
    EXPECT_NE(r.problem.find(file.string()), std::string::npos) << r.problem;
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere")) << "nothing made where the link points";

    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    r = FolderLock::Acquire(dir.path());
    EXPECT_EQ(r.outcome, Outcome::Unavailable);
    EXPECT_NE(r.problem.find("is not a regular file"), std::string::npos) << r.problem;
}

}  // namespace
}  // namespace pellora::test
