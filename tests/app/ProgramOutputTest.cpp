// The program from outside: usage errors, failed writes, runs without a display, stop signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <fstream>
#include <poll.h>

#include "app/ProgramRun.h"
#include "support/SilentServer.h"
#include "support/TempDir.h"

// POSIX leaves it to the program to declare this. The signal test hands it to posix_spawn so that
// the child inherits the environment of the test process.
extern char** environ;

namespace pellora::test {
namespace {

// The exact status matters: failed writes and a missing display end with 1 in the tests below, so
// a run that got past its arguments and failed later does not pass here as a usage error.
TEST(ProgramOutput, UsageErrorsNameTheBrokenLimitAndExitWithTwo) {
    struct Case {
        const char* args;
        // Matched as a substring, so a row may quote just the start. The inf row leaves out the
        // range in brackets that the nan row spells out.
        const char* message;
    };
    // Several rows sit one step outside a limit: 0 frames against the minimum of 1, and a height
    // of 16385 against the maximum of 16384. A negative count is expected to fail as "not a whole
    // number", not as "too few".
    const Case cases[] = {
        {"--frames 0", "--frames: 0 is too few (frames must be at least 1)"},
        {"--frames -3", "--frames: '-3' is not a whole number (frames must be at least 1)"},
        {"--seconds nan",
         "--seconds: 'nan' is not a finite number (seconds must be a finite number greater than 0)"},
        {"--seconds inf", "--seconds: 'inf' is not a finite number"},
        {"--seconds 0", "--seconds: 0 is not greater than 0"},
        {"--window 0x0",
         "--window: the width 0 is below the minimum of 64 (window sides are 64 to 16384 pixels)"},
        {"--window 720x16385", "--window: the height 16385 is above the maximum of 16384"},
        {"--window 720", "--window: '720' is not of the form WxH"},
        {"--no-such-option", "--no-such-option"},
    };
    TempDir dir;
    // One folder can serve all rows because the shell truncates stdout.txt and stderr.txt at the
    // start of each run, so r.err holds the current row's text alone.
    for (const auto& c : cases) {
        ProgramResult r = RunProgram(dir.path(), std::string("--headless ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        // The largest double is about 1.797e308. Printed in full it would begin with 1797, so
        // these digits in a message would mean that it quoted that number as an upper limit.
        EXPECT_EQ(r.err.find("1797"), std::string::npos) << c.args;  // no 300-digit limits
    }
    EXPECT_EQ(RunProgram(dir.path(), "--help").status, 0);
}

// On Linux, /dev/full can be opened but refuses written data with ENOSPC. The failure therefore
// shows up at the write or flush, and a program that checked the open alone would end with 0.
TEST(ProgramOutput, AFailedWriteIsAnErrorAndAFailedRun) {
    struct Case {
        const char* args;
        const char* redirect;
        const char* message;
    };
    // The two redirected rows fail differently: with >/dev/full the descriptor is valid but the
    // device is full, with >&- there is no standard output at all. Both must lead to the same
    // message.
    const Case cases[] = {
        {"--report /dev/full", "", "cannot write the report to /dev/full: No space left on device"},
        {"--report -", ">/dev/full", "cannot write the report to standard output"},
        {"--report -", ">&-", "cannot write the report to standard output"},
        {"--screenshot /dev/full", "", "screenshot /dev/full could not be written"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // The redirection after the program's own replaces its standard output.
        ProgramResult r =
            RunProgram(dir.path(), std::string("--headless --scene Demo --frames 3 ") + c.args, c.redirect);
        // Status 1 rather than 2, since the arguments were valid and it was the run that failed.
        EXPECT_EQ(r.status, 1) << c.args << " " << c.redirect;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << " " << c.redirect << "\n" << r.err;
    }
    // A closed standard output must not become the next file opened: the data folder's files stay intact.
    ProgramResult r = RunProgram(dir.path(), "--headless --scene Demo --frames 3 --report -", ">&-");
    // An open takes the lowest free descriptor, so with 1 closed the next file opened could become
    // standard output and receive the report. The report's "frames" key is the mark searched for.
    // The iterator does not descend into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(ReadText(entry.path()).find("\"frames\""), std::string::npos) << entry.path();
    // And a good write still says nothing and succeeds.
    r = RunProgram(dir.path(), "--headless --scene Demo --frames 3 --report -");
    // Fatal, because parsing the empty output of a failed run would throw.
    ASSERT_EQ(r.status, 0) << r.err;
    // The parser rejects text before or after the value, so this also shows that standard output
    // held the report and nothing else.
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 3);
}

// Output that cannot all be written is a failure with its reason, for the tools and the options that
// only print, as for runs.
TEST(ProgramOutput, PrintingCommandsFailWhenTheirOutputCannotBeWritten) {
    TempDir dir;
    const std::string save = (dir.path() / "GameData.data").string();
    const std::string program = std::string("\"") + PELLORA_BINARY + "\"";
    ASSERT_EQ(std::system((program + " save write \"" + save + "\" <<'EOF'\n" +
                           R"({"isFirstGame":false,"isMusicOn":true,"bestScoreArr":[5,0,0],"selectSkin":0,)" +
                           R"("skinUnlocked":[true,false,false,false,false,false],"diamondCount":3})" + "\nEOF\n")
                              .c_str()),
              0);
    struct Case {
        std::string args;
        const char* redirect;
        const char* reason;
    };
    const Case cases[] = {
        {"save show \"" + save + "\"", ">/dev/full", "No space left on device"},
        {"save show \"" + save + "\"", ">&-", "Bad file descriptor"},
        {"--version", ">/dev/full", "No space left on device"},
        {"--help", ">/dev/full", "No space left on device"},
        {"--help", ">&-", "Bad file descriptor"},
    };
    const auto err = dir.path() / "err.txt";
    for (const auto& c : cases) {
        const int raw = std::system((program + " " + c.args + " 2>\"" + err.string() + "\" " + c.redirect).c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.args;
        EXPECT_EQ(WEXITSTATUS(raw), 1) << c.args << " " << c.redirect;
        EXPECT_EQ(ReadText(err), std::string("pellora: cannot write to standard output: ") + c.reason + "\n")
            << c.args << " " << c.redirect;
    }
    // Written in full, the same commands succeed.
    EXPECT_EQ(std::system((program + " save show \"" + save + "\" >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((program + " --version >/dev/null").c_str()), 0);
}

TEST(ProgramOutput, WithoutADisplayAWindowRunSaysUseHeadless) {
    TempDir dir;
    // SDL's fallbacks when there is no display: an off-screen or a dummy driver that shows nothing.
    for (const char* driver : {"offscreen", "dummy"}) {
        // The fourth argument is put in front of the whole command, so RunProgram's XDG
        // assignments and the program itself become operands of env. Removing both display
        // variables keeps a desktop session from supplying a real display.
        ProgramResult r =
            RunProgram(dir.path(), "--scene Demo --frames 3", "",
                       std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=") + driver);
        EXPECT_EQ(r.status, 1) << driver;
        EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    }
}

// A player's start with no display at all, no driver named: the game's own message is the one
// line (no Wayland client library's complaint about its runtime folder before it).
TEST(ProgramOutput, WithoutAnyDisplayTheTerminalShowsOnlyTheGamesMessage) {
    TempDir dir;
    ProgramResult r = RunProgram(dir.path(), "--scene Demo --frames 3", "",
                                 "env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR "
                                 "-u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with("pellora: no display")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Starts the program with its standard error on a pipe, waits until the frame loop runs (the demo
// logs its first start), then sends the signal. Returns the exit status (-1: ended by the signal)
// and what the program wrote on standard error.
int StopBySignal(const std::string& dataDir, std::vector<std::string> outputs, int signal, std::string& err) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // --verbose: the debug line awaited below is on standard error only then.
    std::vector<std::string> args = {PELLORA_BINARY, "--headless", "--verbose",  "--scene", "Demo",
                                     "--seconds",    "100000",     "--data-dir", dataDir};
    args.insert(args.end(), outputs.begin(), outputs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, PELLORA_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -2;
    }
    char buffer[512];
    while (err.find("first start of Ticker") == std::string::npos) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        err.append(buffer, static_cast<size_t>(n));
    }
    kill(pid, signal);
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramOutput, AHeadlessRunStoppedBySignalStillWritesItsOutputs) {
    for (int signal : {SIGTERM, SIGINT}) {
        TempDir dir;
        auto report = dir.path() / "report.json", shot = dir.path() / "last.png";
        std::string err;
        const int status = StopBySignal(
            dir.path().string(), {"--report", report.string(), "--screenshot", shot.string()}, signal, err);
        ASSERT_NE(err.find("first start of Ticker"), std::string::npos) << err;
        ASSERT_NE(status, -1) << "ended by the signal\n" << err;
        EXPECT_EQ(status, 0) << err;
        auto json = nlohmann::json::parse(ReadText(report));
        EXPECT_GE(json["frames"].get<int>(), 1);
        EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
        EXPECT_NE(err.find(signal == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT"),
                  std::string::npos);
        EXPECT_NE(err.find("writing the run's output"), std::string::npos) << err;
    }
}

// Ctrl-C in a run that was asked for no output: the player sees no words about writing any.
TEST(ProgramOutput, ARunWithNothingToWriteStopsBySignalWithoutSayingSo) {
    for (int signal : {SIGTERM, SIGINT}) {
        TempDir dir;
        std::string err;
        const int status = StopBySignal(dir.path().string(), {}, signal, err);
        ASSERT_NE(err.find("first start of Ticker"), std::string::npos) << err;
        EXPECT_EQ(status, 0) << err;
        EXPECT_EQ(err.find("stopped by"), std::string::npos) << err;
        EXPECT_EQ(err.find("writing"), std::string::npos) << err;
    }
}

// A headless frame waits for the transfers under way; a stop signal must not wait with it for the
// deadline of an endpoint that never answers.
TEST(ProgramOutput, ASigintWhileAFrameWaitsOnASilentEndpointStopsAtOnceAndWritesTheReport) {
    TempDir dir;
    SilentServer endpoint;
    const auto report = dir.path() / "report.json", script = dir.path() / "login.txt";
    std::ofstream(script) << "0.5 click btn_Login\n";
    std::string dataDir = dir.path().string(), reportArg = report.string(), scriptArg = script.string();
    std::vector<std::string> args = {PELLORA_BINARY, "--headless", "--device-sim", "--host-sim",
                                     "checkLog=0,login=0,loginDelay=0", "--seconds", "100000",
                                     "--data-dir", dataDir, "--input", scriptArg, "--report", reportArg};
    std::vector<std::string> env = {"PELLORA_LOGIN_CHECK_HOST=" + endpoint.Origin()};
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("PELLORA_LOGIN_CHECK_HOST=")) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int errFds[2];
    ASSERT_EQ(pipe(errFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, errFds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PELLORA_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(errFds[1]);
    // The login check has connected (it waits in the endpoint's queue, never answered): the frames
    // now wait on it.
    pollfd connected{endpoint.fd, POLLIN, 0};
    ASSERT_EQ(poll(&connected, 1, 60000), 1) << "the login check never connected";
    kill(pid, SIGINT);
    std::string err;
    char buffer[512];
    for (ssize_t n; (n = read(errFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
    close(errFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("stopped by SIGINT"), std::string::npos) << err;
    const auto json = nlohmann::json::parse(ReadText(report));
    // Stopped while the check was still under way, not once its deadline had failed it.
    EXPECT_EQ(json["services"]["login"]["endpoint"], "pending") << json["services"].dump();
}

TEST(ProgramOutput, ARunWithoutASeedNamesTheSeedItDrewSoItCanBeRepeated) {
    TempDir dir;
    auto record = dir.path() / "session.txt";
    auto first = RunProgram(dir.path(), "--headless --again --autoplay --seconds 3 --report - --record \"" +
                                            record.string() + "\"");
    ASSERT_EQ(first.status, 0) << first.err;
    auto report = nlohmann::json::parse(first.out);
    ASSERT_TRUE(report.contains("seed")) << first.out;
    // Read as an unsigned 64-bit number so that a seed above the signed range keeps its digits on
    // the way to the next command line.
    const std::string seed = std::to_string(report["seed"].get<std::uint64_t>());
    // The text after the seed marks where the number ends. Without it, seed 12 would also match a
    // recording made with seed 123.
    EXPECT_NE(ReadText(record).find("--seed " + seed + " --window 540x960"), std::string::npos) << ReadText(record);

    // The second run gets an empty data folder, so that nothing the first one left behind can
    // change its course and the seed alone has to reproduce it.
    TempDir again;
    auto second = RunProgram(again.path(), "--headless --again --autoplay --seconds 3 --report - --seed " + seed);
    ASSERT_EQ(second.status, 0) << second.err;
    auto replay = nlohmann::json::parse(second.out);
    EXPECT_EQ(replay["seed"], report["seed"]);
    EXPECT_EQ(replay["game"]["path"], report["game"]["path"]);
    EXPECT_EQ(replay["game"]["taps"], report["game"]["taps"]);
}

}  // namespace
}  // namespace pellora::test
