#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LogFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;

TEST(LogFile, RotatesWhenFullAndKeepsOnlyTheNewestCopies) {
    TempDir dir;
    const fs::path file = dir.path() / "state" / "pellora" / "pellora.log";  // the folder is made
    const std::string line(99, 'x');                                         // 100 bytes with its newline
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error, 1000)) << error;
        for (int i = 0; i < 40; ++i) log.WriteLine(line);
        log.WriteLine("last");
    }
    // Four files' worth of lines and one more: the oldest file is dropped, two full copies stay.
    EXPECT_EQ(ReadText(file), "last\n");
    EXPECT_EQ(fs::file_size(file.string() + ".1"), 1000u);
    EXPECT_EQ(fs::file_size(file.string() + ".2"), 1000u);
    EXPECT_FALSE(fs::exists(file.string() + ".3"));

    // A log already full when opened starts a new file; one with room is appended to.
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error, 5)) << error;
        log.WriteLine("x");
    }
    EXPECT_EQ(ReadText(file), "x\n");
    EXPECT_EQ(ReadText(file.string() + ".1"), "last\n");
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error, 1000)) << error;
        log.WriteLine("y");
    }
    EXPECT_EQ(ReadText(file), "x\ny\n");

    // Exactly full when opened (4 bytes of 4) is full: moved aside before anything is written.
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error, 4)) << error;
    }
    EXPECT_EQ(ReadText(file), "");
    EXPECT_EQ(ReadText(file.string() + ".1"), "x\ny\n");

    // A line longer than the limit on an empty log goes in as it is: nothing to move aside.
    const fs::path fresh = dir.path() / "fresh.log";
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(fresh, error, 5)) << error;
        log.WriteLine("longer than five");
    }
    EXPECT_EQ(ReadText(fresh), "longer than five\n");
    EXPECT_FALSE(fs::exists(fresh.string() + ".1"));
}

TEST(LogFile, AFolderThatCannotBeMadeIsAnError) {
    TempDir dir;
    // A regular file where a folder is needed makes creation fail whatever rights the user running
    // the test has.
    std::ofstream(dir.path() / "file") << "not a folder";
    LogFile log;
    std::string error;
    EXPECT_FALSE(log.Open(dir.path() / "file" / "pellora.log", error));
    EXPECT_FALSE(log.IsOpen());
    EXPECT_NE(error.find("log folder"), std::string::npos) << error;
}

// What a careless or hostile state folder may hold in place of the log: the log never follows a
// link, never waits on a FIFO and never writes into anything but a regular file of its own.
TEST(LogFile, ALinkOrAFileThatIsNotRegularIsLeftAloneWithTheReason) {
    TempDir dir;
    const fs::path file = dir.path() / "pellora.log";
    const fs::path target = dir.path() / "elsewhere.txt";
    std::ofstream(target) << "someone else's file\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"link", [&] { fs::create_symlink(target, file); }, "is a symbolic link"},
        {"dangling link", [&] { fs::create_symlink(dir.path() / "nowhere", file); }, "is a symbolic link"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
        {"folder", [&] { fs::create_directory(file); }, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make();
        LogFile log;
        std::string error;
        EXPECT_FALSE(log.Open(file, error));
        EXPECT_FALSE(log.IsOpen());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    EXPECT_EQ(ReadText(target), "someone else's file\n");
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

TEST(LogFile, AFullLogThatCannotBeMovedAsideIsNeverTruncated) {
    TempDir dir;
    const fs::path file = dir.path() / "pellora.log";
    // Older copies that are folders with something in them: no rename can take the log's place.
    for (const char* older : {".1", ".2"}) {
        fs::create_directories(file.string() + older + "/kept");
    }
    const std::string full(1200, 'x');
    std::ofstream(file) << full;
    {
        LogFile log;
        std::string error;
        EXPECT_FALSE(log.Open(file, error, 1000));  // full at once: rotating is the first thing
        EXPECT_NE(error.find("cannot rotate the log file"), std::string::npos) << error;
    }
    EXPECT_EQ(ReadText(file), full);
    {
        // Full while writing: the log closes itself and says why, once; nothing is lost.
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(file, error, 1300)) << error;
        log.WriteLine(std::string(49, 'y'));
        log.WriteLine(std::string(99, 'z'));
        EXPECT_FALSE(log.IsOpen());
        EXPECT_NE(log.TakeError().find("cannot rotate"), std::string::npos);
        EXPECT_EQ(log.TakeError(), "");
    }
    EXPECT_EQ(ReadText(file), full + std::string(49, 'y') + "\n");
}

// How the folder is chosen is BaseDirectories' (tested there); this is the log's place in it.
TEST(LogFile, TheDefaultPlaceIsTheXdgStateFolder) {
    TempDir dir;
    const std::string state = (dir.path() / "state").string(), home = (dir.path() / "home").string();
    struct Case {
        const char* state;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {state.c_str(), home.c_str(), state + "/pellora/pellora.log"},
        {nullptr, home.c_str(), home + "/.local/state/pellora/pellora.log"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state ? c.state : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        ScopedEnv env;
        env.Set("XDG_STATE_HOME", c.state);
        env.Set("HOME", c.home);
        std::string problem;
        EXPECT_EQ(LogFile::DefaultPath(&problem).string(), c.expected);
        EXPECT_EQ(problem.empty(), !c.expected.empty()) << problem;
    }
}

TEST(DebugLog, TheFileGetsEveryLineWithItsTimeAndLevel) {
    TempDir dir;
    const fs::path file = dir.path() / "pellora.log";
    std::string error;
    ASSERT_TRUE(Debug::OpenLogFile(file, error)) << error;
    EXPECT_EQ(Debug::LogFilePath(), file);
    Debug::Log("a debug line");
    Debug::LogWarning("a warning");
    Debug::LogError("an error\nwith a second line");
    Debug::CloseLogFile();
    EXPECT_EQ(Debug::LogFilePath(), fs::path());
    // Must neither reach the closed file nor open it again; the last search for this text relies
    // on it.
    Debug::Log("after closing");
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("Z [log] a debug line\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Z [warning] a warning\n"), std::string::npos) << text;
    // The line break inside the message is written as a backslash and an n, which keeps one
    // message on one line of the file.
    EXPECT_NE(text.find("Z [error] an error\\nwith a second line\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after closing"), std::string::npos);
    EXPECT_EQ(text.compare(0, 2, "20"), 0) << text;  // an ISO date first
}

// The switch the SDK manager sets away from the desktop silences debug lines only; --verbose shows
// them whatever it says. Warnings and errors always reach standard error and the log file.
TEST(DebugLog, TheSwitchSilencesDebugLinesOnlyAndVerboseShowsThemInEveryMode) {
    TempDir dir;
    const fs::path file = dir.path() / "pellora.log";
    std::string error;
    ASSERT_TRUE(Debug::OpenLogFile(file, error)) << error;
    std::vector<std::string> seen;
    Debug::SetSink(
        [&](const std::string& level, const std::string& message) { seen.push_back(level + " " + message); });
    Debug::SetLogEnabled(false);
    Debug::Log("silenced");
    Debug::LogWarning("a damaged save was set aside");
    Debug::LogError("an error");
    Debug::SetVerbose(true);
    Debug::Log("asked for");
    Debug::SetVerbose(false);
    Debug::SetLogEnabled(true);
    Debug::SetSink({});
    Debug::CloseLogFile();
    EXPECT_EQ(seen, (std::vector<std::string>{"warning a damaged save was set aside", "error an error",
                                              "log asked for"}));
    const std::string text = ReadText(file);
    EXPECT_EQ(text.find("silenced"), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] a damaged save was set aside\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[log] asked for\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace pellora::test
