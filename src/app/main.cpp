// pellora: the game, its headless runs and its tools.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppRun.h"
#include "app/OptionChecks.h"
#include "app/SaveCommand.h"
#include "app/StandardStreams.h"
#include "PelloraVersion.h"
#include "platform/android/HostSimAnswers.h"
#include "platform/engine/TextEscape.h"
#include "platform/render/Window.h"

using namespace pellora;

namespace {

// Returns the exit status for main to pass on: the save tool's, the parser's 0 for help and
// version, 2 for a refused command line, or that of RunApp. The save tool is picked before the
// parser exists, so its arguments are never read as options of the game.
int Run(int argc, char** argv) {
    // Tools first: "pellora save show FILE", "pellora save write FILE".
    if (argc >= 2 && std::string(argv[1]) == "save") return RunSaveCommand(std::vector<std::string>(argv + 2, argv + argc));

    // The options below are bound to the fields of this object, so parsing fills it in place and a
    // field whose option is absent keeps its default.
    AppOptions o;
    CLI::App app{"Pellora: tap left or right, hop up the path.\nTools: pellora save show FILE | pellora save write FILE"};
    app.set_version_flag("--version", std::string("Pellora ") + kPelloraVersion, "Print the name and version, then exit");
    // The environment variable counts only when the option is absent from the command line;
    // --host-sim works the same way.
    app.add_option("--data-dir", o.dataDir, "Folder for the save file, preferences and screenshots")
        ->envname("PELLORA_DATA_DIR")
        ->check(OptionChecks::DataDir);
    app.add_flag("--headless", o.headless, "Run without a display or sound, 1/60 s per frame");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(OptionChecks::Frames);
    app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(OptionChecks::Seconds);
    // Every number in the range is a valid seed, so the value alone cannot show that one was
    // given; the callback records that separately.
    app.add_option("--seed", o.seed, "Seed of the shared random generator (0 to 2^64-1)")
        ->check(OptionChecks::Seed)
        ->each([&](const std::string&) { o.seedGiven = true; });
    app.add_option("--scene", o.scene, "Scene to start with (default: Login; Main with --again; --device-sim always starts on Login)")
        ->check(OptionChecks::SceneName);
    app.add_flag("--again", o.again, "Start straight in a run, as a restart does (with --device-sim: after the login)");
    app.add_flag("--autoplay", o.autoplay, "A bot taps toward the next platform of the path");
    app.add_flag("--device-sim", o.deviceSim, "Run as on the phone: the host SDK, ad and social SDK stand-ins take its place");
    app.add_option("--host-sim", o.hostSim,
                   "With --device-sim: the host's login answers and delays and the verification reply, e.g. "
                   "checkLog=1,login=0,loginDelay=0.5 or verify=0")
        ->envname("PELLORA_HOST_SIM")
        ->check([](const std::string& v) { return HostSimAnswers::Check(v); });
    app.add_option("--report", o.report, "Write a JSON report at exit to FILE, or - for standard output")
        ->check(OptionChecks::ReportTarget);
    // Kept as text during parsing and split into width and height afterwards; empty means that the
    // option was not given.
    std::string windowSize;
    app.add_option("--window", windowSize, "Window size in pixels, WxH (default 540x960)")
        ->check(OptionChecks::WindowSize);
    app.add_option("--screenshot", o.screenshots, "Write the frame as PNG: FILE (last frame) or FILE@FRAME; repeatable")
        ->check(OptionChecks::Screenshot);
    app.add_option("--record", o.recordFile,
                   "Write the session's input (pointer, touches, keys, frame lengths) as an --input script");
    app.add_option("--input", o.inputScript, "Timed input script (taps, presses, clicks, keys; format in the README)")
        ->check(OptionChecks::InputScript);
    // The match is exact, case included: zh-Hant is accepted, zh-hant is refused.
    app.add_option("--lang", o.language,
                   "Language of the interface: en, zh (Simplified Chinese) or zh-Hant (Traditional Chinese); "
                   "default: the settings' choice, else the locale's, else en")
        ->check(CLI::IsMember({"en", "zh", "zh-Hant"}));
    // Plain text at the end of the --help output. Nothing ties it to the input code, so a changed
    // key or setting has to be changed here as well.
    app.footer(
        "Controls:\n"
        "  mouse, touch   click or tap the left or right half of the window to hop that way; the\n"
        "                 wheel browses the shop\n"
        "  keys           Left/Right or A/D hop; Escape pauses and resumes a run, backs out of a\n"
        "                 panel, and on the menu or the login page asks whether to quit; arrows or\n"
        "                 Tab move the focus, Enter or Space presses; F11 toggles fullscreen\n"
        "  controller     D-pad or left stick hop and move the focus; A presses; B backs out as\n"
        "                 Escape does; Start pauses and resumes a run\n"
        "Settings (the gear on the main menu, kept from one start to the next): music volume,\n"
        "effects volume, language (System, English, Simplified or Traditional Chinese),\n"
        "fullscreen. The window's size, place and fullscreen come back at the next start when\n"
        "they still fit the screen.");
    app.add_flag("--verbose", o.verbose, "Show the debug log on standard error too (it always goes to the log file)");
    try {
        // The parser throws for --help and --version too, with exit code 0, so both take the first
        // branch of the handler and never start the game.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a success; every other command-line error is a usage error.
        if (e.get_exit_code() == 0) {
            // Written here rather than by the parser, which flushes as it goes: a failed write is then
            // found, with its reason, when the output is flushed at exit.
            std::ostringstream text;
            // With exit code 0 the parser puts its text on the first stream, here a buffer that is
            // then copied to standard output in one go.
            const int status = app.exit(e, text, std::cerr);
            std::cout << text.str();
            return status;
        }
        // The parser's messages quote the command line as it was typed: each line is escaped.
        std::ostringstream message;
        // For an error the parser writes to the second stream, so the whole message lands in the
        // buffer.
        app.exit(e, std::cout, message);
        // The message is split before escaping, so its own line breaks remain line breaks and only
        // the content of each line is escaped.
        std::istringstream lines(message.str());
        for (std::string line; std::getline(lines, line);) std::cerr << TextEscape::Controls(line) << '\n';
        // A fixed 2 replaces the parser's own code, which differs from one kind of error to
        // another.
        return 2;
    }
    // The same file by identity (a link, another spelling of the path): recording would overwrite the script.
    if (std::error_code ec; !o.recordFile.empty() && std::filesystem::equivalent(o.inputScript, o.recordFile, ec)) {
        // Reached only if both paths lead to one existing file. A path that is empty or does not
        // exist yet compares as false through the error code, without an exception, and the run
        // goes on.
        std::cerr << "--record: " << TextEscape::Controls(o.recordFile)
                  << " is the --input script; recording would overwrite it\n";
        return 2;
    }
    // The result matters beyond the size itself: windowGiven makes WindowPlacement::Choose return
    // before it shrinks the default or looks at the stored size and place.
    if (!windowSize.empty()) o.windowGiven = Window::ParseSize(windowSize, o.windowWidth, o.windowHeight);
    return RunApp(o);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before anything opens a file, or that file could take the number of a closed
    // standard descriptor.
    StandardStreams::Guard();
    // Finish gets the status once Run has returned, so the output of the tools, the help and the
    // game is flushed at one point. If that flush fails, 0 becomes 1, while a 2 stays 2.
    return StandardStreams::Finish(Run(argc, argv));
}
