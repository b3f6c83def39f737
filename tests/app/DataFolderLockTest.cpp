// Two copies of the game on one data folder would each write back the progress they loaded: the
// second one stops before it reads or writes anything there, and a killed copy never blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

extern char** environ;

namespace pellora::test {
namespace {

// The program running on `dataDir` until killed; returns once its frame loop runs.
pid_t StartFirstCopy(const std::filesystem::path& dataDir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string folder = dataDir.string();
    // --verbose: the debug line awaited below is on standard error only then.
    std::vector<std::string> args = {PELLORA_BINARY, "--headless", "--verbose",  "--scene", "Demo",
                                     "--seconds",    "100000",     "--data-dir", folder};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, PELLORA_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string err;
    char buffer[512];
    while (spawned == 0 && err.find("first start of Ticker") == std::string::npos) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        err.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);  // later lines find no reader: the program ignores SIGPIPE
    if (err.find("first start of Ticker") != std::string::npos) return pid;
    ADD_FAILURE() << "the first copy did not start:\n" << err;
    if (spawned == 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    return -1;
}

TEST(DataFolderLock, ASecondCopyOnTheSameFolderSaysSoAndStopsAndAKilledCopyNeverBlocks) {
    TempDir dir;
    const auto save = dir.path() / "GameData.data";
    const std::string program = std::string("\"") + PELLORA_BINARY + "\"";
    ASSERT_EQ(
        std::system((program + " save write \"" + save.string() + "\" <<'EOF'\n" +
                     R"({"isFirstGame":false,"isMusicOn":true,"bestScoreArr":[527,0,0],"selectSkin":0,)" +
                     R"("skinUnlocked":[true,false,false,false,false,false],"diamondCount":40})" + "\nEOF\n")
                        .c_str()),
        0);
    const std::string before = ReadText(save);

    const pid_t first = StartFirstCopy(dir.path());
    ASSERT_GT(first, 0);
    // The game itself, straight into a run that would save, in a folder of the same name.
    ProgramResult second = RunProgram(dir.path() / ".", "--headless --again --autoplay --seconds 5");
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "pellora: another copy of Pellora is using the data folder " +
                              (dir.path() / ".").string() +
                              "; close it first, or give this one another folder with --data-dir\n");
    EXPECT_EQ(ReadText(save), before) << "the second copy wrote nothing";

    // A tool that only reads takes no lock.
    const int shown = std::system((program + " save show \"" + save.string() + "\" >/dev/null").c_str());
    EXPECT_EQ(shown, 0);

    // Killed, the first copy leaves its lock file, which does not block the next start.
    kill(first, SIGKILL);
    ASSERT_EQ(waitpid(first, nullptr, 0), first);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "pellora.lock"));
    ProgramResult third = RunProgram(dir.path(), "--headless --again --frames 3");
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(third.err.find("another copy"), std::string::npos) << third.err;
}

TEST(DataFolderLock, AFolderNamedWithControlBytesIsNamedEscaped) {
    TempDir dir;
    const auto folder = dir.path() / "a\033]0;x\007b";
    std::filesystem::create_directories(folder);
    const pid_t first = StartFirstCopy(folder);
    ASSERT_GT(first, 0);
    ProgramResult second = RunProgram(folder, "--headless --frames 3");
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("the data folder " + dir.path().string() + "/a\\x1B]0;x\\x07b;"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find_first_of("\033\007"), std::string::npos);
}

}  // namespace
}  // namespace pellora::test
