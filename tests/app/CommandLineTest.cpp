// Careless and hostile command lines, from outside: each is refused with its reason, or runs as the
// README says, and never loses a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(CommandLine, ValuesThatCannotBeMeantAreUsageErrorsWithTheirReason) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--seed -1", "--seed: '-1' is not a whole number (a seed is a whole number from 0 to 18446744073709551615)"},
        {"--seed ''", "--seed: '' is not a whole number"},
        {"--seed +5", "--seed: '+5' is not a whole number"},
        {"--seed 18446744073709551616", "--seed: 18446744073709551616 is too large"},
        {"--report ''", "--report: an empty name is no file"},
        {"--data-dir ''", "--data-dir: an empty name is no folder"},
        {"--data-dir \"$PWD/afile\"", "afile' is a file, not a folder"},
        {"--screenshot shot.png@0", "--screenshot: 'shot.png@0': frames count from 1"},
        {"--screenshot shot.png@x", "--screenshot: 'shot.png@x' is not FILE or FILE@FRAME"},
        {"--scene ../Scenes/Main", "--scene: '../Scenes/Main' is a path, not a scene name"},
        {"--scene /tmp/Main", "--scene: '/tmp/Main' is a path, not a scene name"},
        {"--scene ..", "--scene: '..' is a path, not a scene name"},
        {"--scene ''", "--scene: an empty name is no scene"},
        {"--scene \"$(printf 'a\\033[2Jb/c')\"", "'a\\x1B[2Jb/c' is a path"},  // quoted, not sent to the terminal
        // Every message that quotes the command line escapes its control bytes, the parser's own too.
        {"--frames \"$(printf 'a\\033[2Jb')\"", "--frames: 'a\\x1B[2Jb' is not a whole number"},
        {"--seconds \"$(printf '\\007x')\"", "--seconds: '\\x07x' is not a number"},
        {"--window \"$(printf '1\\033x2')\"", "the width '1\\x1B' is not a whole number"},
        {"--lang \"$(printf 'e\\033n')\"", "e\\x1Bn"},
        {"\"$(printf -- '--no\\033pe')\"", "--no\\x1Bpe"},
        // Refused before the file is opened: a pipe without a writer would block the start.
        {"--input \"$PWD/fifo\"", "fifo is not a regular file"},
        {"--input /dev/zero", "--input: the input script /dev/zero is not a regular file"},
        {"--input \"$PWD\"", "is a folder, not a file"},
        {"--input missing.txt", "cannot read the input script missing.txt: No such file or directory"},
    };
    TempDir dir;
    { std::ofstream(dir.path() / "afile") << "not a folder"; }
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    for (const auto& c : cases) {
        ProgramResult r = RunProgram(dir.path(), std::string("--headless --scene Demo --frames 1 ") + c.args, "",
                                     "cd \"" + dir.path().string() + "\" &&");
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.find_first_of("\033\007"), std::string::npos) << c.args;
    }
    // A scene name that is no path but names no scene: a failed run, its name escaped as well.
    ProgramResult scene = RunProgram(dir.path(), "--headless --frames 1 --scene \"$(printf 'No\\033]0;x\\007')\"");
    EXPECT_EQ(scene.status, 1);
    EXPECT_NE(scene.err.find("cannot load scene 'No\\x1B]0;x\\x07'"), std::string::npos) << scene.err;
    EXPECT_EQ(scene.err.find_first_of("\033\007"), std::string::npos) << scene.err;
    // The largest seed is a seed.
    EXPECT_EQ(RunProgram(dir.path(), "--headless --scene Demo --frames 1 --seed 18446744073709551615").status, 0);
    EXPECT_EQ(ReadText(dir.path() / "afile"), "not a folder");
}

// Two kinds of failure with different statuses: recording onto the input script is a usage error
// (2), while a recording that cannot be written is a failed run (1).
TEST(CommandLine, RecordingNeverOverwritesTheInputScriptAndSaysWhyItFailed) {
    TempDir dir;
    const auto script = dir.path() / "taps.txt";
    const std::string text = "0.5 tap 0.5 0.5\n";
    { std::ofstream(script) << text; }
    std::filesystem::create_symlink(script, dir.path() / "link.txt");
    // The same file by another spelling or through a link is still the same file.
    for (const std::string& record : {script.string(), (dir.path() / "." / "taps.txt").string(),
                                     (dir.path() / "link.txt").string()}) {
        ProgramResult r = RunProgram(dir.path(), "--headless --scene Demo --frames 2 --input \"" + script.string() +
                                                     "\" --record \"" + record + "\"");
        EXPECT_EQ(r.status, 2) << record;
        EXPECT_NE(r.err.find("is the --input script; recording would overwrite it"), std::string::npos) << r.err;
        // Checked after each spelling, since a script emptied by one pass would also spoil the
        // input of the next.
        EXPECT_EQ(ReadText(script), text);
    }
    struct Case {
        std::string record;
        const char* reason;
    };
    // The first two cannot be opened for writing. /dev/full opens normally and fails when data is
    // written, so it covers errors that show up only at a write or flush.
    const Case failures[] = {
        {dir.path().string(), "Is a directory"},
        {(dir.path() / "missing" / "session.txt").string(), "No such file or directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : failures) {
        ProgramResult r = RunProgram(dir.path(), "--headless --scene Demo --frames 2 --record \"" + c.record + "\"");
        EXPECT_EQ(r.status, 1) << c.record;
        EXPECT_NE(r.err.find("cannot write the recording " + c.record + ": " + c.reason), std::string::npos)
            << r.err;
    }
}

TEST(CommandLine, RunsThatAskForLittleOrNothingStillBehave) {
    TempDir dir;
    // However short the time asked for, a run makes one frame.
    ProgramResult r = RunProgram(dir.path(), "--headless --scene Demo --seconds 1e-300 --report -");
    ASSERT_EQ(r.status, 0) << r.err;
    // 1e-300 seconds is far below the length of any frame, so a frame count rounded down would
    // give 0 here.
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 1);

    // --again means nothing to a scene without the game, and says so; with the game it says nothing.
    r = RunProgram(dir.path(), "--headless --scene Demo --again --frames 1");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("warning: --again has no effect with --scene Demo"), std::string::npos) << r.err;
    r = RunProgram(dir.path(), "--headless --again --frames 1");
    EXPECT_EQ(r.err.find("--again has no effect"), std::string::npos) << r.err;

    // A reader that has gone: the report's failure is on standard error and the status is 1, not SIGPIPE.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The read end must be closed before the program starts. Left open, it would be inherited, and
    // the report could go into the pipe's buffer without an error.
    close(fds[0]);
    // The shell inherits the write end and joins the program's standard output to it by number.
    // Writing to a pipe without readers raises SIGPIPE, or gives "Broken pipe" when that signal is
    // ignored.
    r = RunProgram(dir.path(), "--headless --scene Demo --frames 3 --report -", ">&" + std::to_string(fds[1]));
    close(fds[1]);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the report to standard output: Broken pipe"), std::string::npos) << r.err;
}

TEST(CommandLine, ADataFolderThatCannotBeMadeIsOneError) {
    TempDir dir;
    { std::ofstream(dir.path() / "afile") << "x"; }
    // Through the variable: RunProgram gives its own folder as --data-dir.
    const std::string cmd = "env PELLORA_DATA_DIR=\"" + (dir.path() / "afile" / "sub").string() + "\" \"" +
                            PELLORA_BINARY + "\" --headless --again --autoplay --seconds 5 2>\"" +
                            (dir.path() / "err.txt").string() + "\"";
    const int raw = std::system(cmd.c_str());
    // std::system gives a wait status, not an exit code, so it is unpacked first; -1 stands for a
    // program ended by a signal and can't match the expected 1.
    ProgramResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", ReadText(dir.path() / "err.txt")};
    EXPECT_EQ(r.status, 1);
    const std::string error = "pellora: cannot create the data folder " + (dir.path() / "afile" / "sub").string() +
                              ": Not a directory\n";
    ASSERT_NE(r.err.find(error), std::string::npos) << r.err;
    // Together these two checks prove that the folder is named once in the whole output: nothing
    // after the error mentions it, and the first mention is the one inside the error.
    EXPECT_EQ(r.err.find("afile/sub", r.err.find(error) + error.size()), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("afile/sub"), r.err.find(error) + error.find("afile/sub")) << r.err;
}

// Both values must fall back to .local/share under HOME.
TEST(CommandLine, AnEmptyOrRelativeXdgDataHomeIsIgnored) {
    TempDir dir;
    const auto home = dir.path() / "home";
    std::filesystem::create_directories(home);
    for (const char* xdg : {"", "relative"}) {
        // The cd decides where a relative value would lead: if it were followed, the folder
        // "relative" would appear in the temporary folder, where the check below looks.
        // PELLORA_DATA_DIR is unset so that a value from the tester's environment can't choose the
        // folder instead.
        const std::string cmd = "cd \"" + dir.path().string() + "\" && env -u PELLORA_DATA_DIR XDG_DATA_HOME='" + xdg +
                                "' HOME=\"" + home.string() + "\" \"" + PELLORA_BINARY +
                                "\" --headless --again --frames 2 >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << xdg;
        EXPECT_TRUE(std::filesystem::is_directory(home / ".local" / "share" / "Pellora" / "Pellora")) << xdg;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "relative")) << xdg;
        // Cleared so that the second pass can't succeed on the folder left by the first.
        std::filesystem::remove_all(home / ".local");
    }
}

// Without --data-dir the data folder follows the XDG rules like the log and the cache: never a folder
// relative to where the program was started, and one error naming --data-dir when there is none.
TEST(CommandLine, TheDataFolderIsAUsableXdgFolderOrOneErrorAskingForDataDir) {
    TempDir dir;
    const auto home = dir.path() / "abs-home";
    struct Case {
        const char* what;
        std::string env;  // besides HOME's
        std::string home;
        int status;
        const char* said;  // on standard error
    };
    const Case cases[] = {
        {"XDG_DATA_HOME cannot be made", "XDG_DATA_HOME=/proc/1", home.string(), 0,
         "[warning] XDG_DATA_HOME '/proc/1' cannot be used"},
        {"XDG_DATA_HOME far too long", "XDG_DATA_HOME=/$(head -c 100000 /dev/zero | tr '\\0' a)",
         home.string(), 0, "(100001 characters) cannot be used"},
        {"HOME empty", "-u XDG_DATA_HOME", "", 1,
         "pellora: no folder for the save file: XDG_DATA_HOME is not set, and HOME is empty; name one with "
         "--data-dir"},
        {"HOME relative", "-u XDG_DATA_HOME", "home", 1,
         "HOME 'home' is not an absolute path; name one with --data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cmd = "cd \"" + dir.path().string() + "\" && env -u PELLORA_DATA_DIR " + c.env +
                                " HOME='" + c.home + "' XDG_STATE_HOME=\"" + (dir.path() / "state").string() +
                                "\" XDG_CACHE_HOME=\"" + (dir.path() / "cache").string() + "\" \"" +
                                PELLORA_BINARY + "\" --headless --again --frames 2 >/dev/null 2>\"" +
                                (dir.path() / "err.txt").string() + "\"";
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status);
        const std::string err = ReadText(dir.path() / "err.txt");
        EXPECT_NE(err.find(c.said), std::string::npos) << err.substr(0, 2000);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err.substr(0, 2000);
        EXPECT_LT(err.size(), 1000u);
        EXPECT_EQ(
            std::filesystem::exists(home / ".local" / "share" / "Pellora" / "Pellora" / "GameData.data"),
            c.status == 0);
        for (const char* stray : {".data", ".local", "home"})
            EXPECT_FALSE(std::filesystem::exists(dir.path() / stray)) << stray;
        std::filesystem::remove_all(home);
    }
}

}  // namespace
}  // namespace pellora::test
