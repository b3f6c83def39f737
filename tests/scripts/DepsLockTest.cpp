// scripts/deps while another package manager holds its lock: it waits, says so and for how long at
// most, then installs; past its bound it gives up with a message instead of apt-get's status 100.
// The lock is a stand-in file held with flock(2) by this process; apt-get and dpkg-query are
// stand-ins on PATH that report every package missing and note what they were asked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;

struct DepsRun {
    int status = -1;
    std::string err, apt;
};

void WriteScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
}

// Runs scripts/deps with the lock held from the start; once the script has said it waits, the
// lock is let go when `release` is set.
DepsRun RunDepsWhileLocked(const TempDir& dir, const std::string& wait, bool release) {
    const fs::path bin = dir.path() / "bin", lock = dir.path() / "lock-frontend",
                   log = dir.path() / "apt.log";
    fs::create_directories(bin);
    WriteScript(bin / "apt-get", "echo \"$*\" >>\"" + log.string() + "\"; echo \"apt-get $*\" >&2\n");
    WriteScript(bin / "dpkg-query", "exit 1\n");
    WriteScript(bin / "sudo", "exec \"$@\"\n");
    int held = open(lock.c_str(), O_CREAT | O_RDWR, 0644);
    EXPECT_EQ(flock(held, LOCK_EX), 0);

    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const std::string script = std::string(PELLORA_SOURCE_DIR) + "/scripts/deps";
    pid_t pid = fork();
    if (pid == 0) {
        close(held);  // the lock stays with the test process alone
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
        setenv("PELLORA_DEPS_LOCKS", (dir.path() / "missing-lock").string().append(" ").append(lock).c_str(),
               1);
        setenv("PELLORA_DEPS_LOCK_WAIT", wait.c_str(), 1);
        execl("/bin/bash", "bash", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    DepsRun r;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        r.err.append(buffer, static_cast<size_t>(n));
        if (release && held >= 0 && r.err.find("waiting for it") != std::string::npos) {
            close(held);
            held = -1;
        }
    }
    close(pipeFds[0]);
    if (held >= 0) close(held);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.apt = ReadText(log);
    return r;
}

TEST(DepsLock, AHeldLockIsWaitedForThenThePackagesAreInstalled) {
    TempDir dir;
    DepsRun r = RunDepsWhileLocked(dir, "60", true);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string lock = (dir.path() / "lock-frontend").string();
    EXPECT_NE(r.err.find("deps: another package manager holds " + lock + "; waiting for it (at most 60 s)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("locks are free after"), std::string::npos) << r.err;
    // Both apt-get calls came after the wait, with apt's own wait as long.
    EXPECT_LT(r.err.find("locks are free after"), r.err.find("apt-get -o DPkg::Lock::Timeout=60 update"))
        << r.err;
    EXPECT_NE(r.apt.find("-o DPkg::Lock::Timeout=60 update"), std::string::npos) << r.apt;
    EXPECT_NE(r.apt.find("-o DPkg::Lock::Timeout=60 install -y -q --no-install-recommends build-essential"),
              std::string::npos)
        << r.apt;
}

TEST(DepsLock, ALockHeldPastTheBoundIsAnErrorThatSaysSoAndInstallsNothing) {
    TempDir dir;
    DepsRun r = RunDepsWhileLocked(dir, "0", false);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("lock-frontend is still held after 0 s"), std::string::npos) << r.err;
    EXPECT_EQ(r.apt, "") << "apt-get was not called";
}

}  // namespace
}  // namespace pellora::test
