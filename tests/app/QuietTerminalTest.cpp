// What a player's terminal shows: warnings and errors only. The debug log goes to the log file in
// the XDG state folder, and to standard error as well with --verbose.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(QuietTerminal, DebugLinesGoToTheStateFolderAndToTheTerminalOnlyWhenVerbose) {
    TempDir dir;
    const auto log = dir.path() / "state" / "pellora" / "pellora.log";  // RunProgram's XDG_STATE_HOME
    ProgramResult quiet = RunProgram(dir.path(), "--headless --frames 30");
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    const std::string logged = ReadText(log);
    EXPECT_NE(logged.find("[log] data folder: "), std::string::npos) << logged;
    EXPECT_NE(logged.find("[log] interface language: "), std::string::npos) << logged;

    ProgramResult verbose = RunProgram(dir.path(), "--headless --frames 30 --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("[log] data folder: "), std::string::npos) << verbose.err;
    // The same file, appended to.
    EXPECT_GT(ReadText(log).size(), logged.size());
}

TEST(QuietTerminal, AStateFolderThatCannotBeUsedIsOneWarningAndTheRunGoesOn) {
    TempDir dir;
    std::ofstream(dir.path() / "state") << "a file where the folder should be";
    const auto home = dir.path() / "home";
    // Passed over for the default below HOME, as the XDG rules say.
    ProgramResult r = RunProgram(dir.path(), "--headless --frames 3", "", "HOME=\"" + home.string() + "\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("[warning] XDG_STATE_HOME '" + (dir.path() / "state").string() + "' cannot be used"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(home / ".local" / "state" / "pellora" / "pellora.log"));
    // With no usable HOME either: no log file, in one warning.
    r = RunProgram(dir.path(), "--headless --frames 3", "", "HOME=");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("[warning] no log file: XDG_STATE_HOME '"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(", and HOME is empty"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace pellora::test
