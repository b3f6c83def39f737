#pragma once
// Timed input for headless (and repeatable) runs: `pellora --headless --input FILE`.
//
// One event per line: a time in seconds, an action and its arguments. The time counts unscaled game
// time since the start of the run (so a paused game can still be resumed by a script). Positions are
// fractions of the screen: x from the left edge, y from the bottom edge, 0 to 1. Blank lines and
// everything after '#' are ignored. Lines need not be in time order; events of equal time keep their
// order in the file.
//
//   0.50 tap 0.75 0.60     press the primary pointer at that point, release it in the next frame
//   1.00 down 0.25 0.50    press and hold
//   1.10 move 0.30 0.50    move the pointer (held or not)
//   1.20 up                release where the pointer is (or "up X Y": move there, then release)
//   2.00 key Space         press a key, release it in the next frame (SDL key names: Space, A, Escape)
//   2.50 keydown Left      hold a key;  2.70 keyup Left  release it
//   3.00 click btn_Start   press at the centre of the first active, interactable button named so,
//                          release there in the next frame
//   3.50 pad a             press a button of the virtual game controller, release it in the next
//                          frame (SDL's names: a, b, x, y, start, back, dpleft, dpright, dpup, dpdown)
//   3.20 wheel -2          turn the mouse wheel by steps, positive away from the player (up);
//                          counts as the mouse (the script's pointer lines count as touches)
//   3.00 frame 0.016667    the length of a frame (recorded sessions): a headless replay takes the
//                          frame lengths in order in place of its fixed frame; at most one second
//
// A script is a regular file of at most kMaxFileSize bytes (pipes, devices and folders are refused
// before anything is read); a UTF-8 byte-order mark at its start is skipped. Times, lengths and
// positions are finite decimal numbers. Words quoted in an error have their control bytes escaped.
//
// An event is applied at the start of the first frame whose time has reached it. A press and a
// release of the same button or key never land in the same frame: the release (and everything
// after it) waits for the next frame, so a press is always seen as "down this frame" once.
// A click whose button is missing or covered at that time is an error on standard error, counted in
// errorCount(); the script goes on.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace pellora {

class ScriptedInput {
public:
    // About an hour of a recorded session (one "frame" line per frame, and the pointer's moves).
    static constexpr std::size_t kMaxFileSize = 8u << 20;
    // A longer frame would freeze a replay for as long.
    static constexpr double kMaxFrameLength = 1.0;
    static constexpr int kMaxWheelSteps = 100;

    enum class Action : std::uint8_t { Tap, Down, Move, Up, Key, KeyDown, KeyUp, Click, Pad, PadDown, PadUp, Wheel };

    // Finds where a click on the named button goes: screen pixels (origin bottom left), or empty with
    // the reason. The interface layer installs it; input knows nothing of widgets.
    using ClickResolver = std::function<std::optional<Vector2>(const std::string& name, std::string& why)>;
    static void SetClickResolver(ClickResolver resolver);

    // Raise FormatError naming the line on a malformed script; LoadFile raises IOError when the file
    // is unreadable, not a regular file, or too large.
    static ScriptedInput Parse(std::string_view text, const std::string& sourceName = "input script");
    static ScriptedInput LoadFile(const std::filesystem::path& file);
    // Why LoadFile would refuse the file before reading it (missing, not a regular file, too large),
    // or empty; the command line checks this up front.
    static std::string FileProblem(const std::filesystem::path& file);

    bool finished() const { return m_Next >= m_Queue.size(); }

    // Applies what is due at time `now` to the input state; called at the start of each frame.
    void Apply(double now);
    // Lines that could not be carried out (clicks on missing or covered buttons).
    int errorCount() const { return m_Errors; }
    // The recorded frame lengths, in time order (empty for a script without "frame" lines).
    const std::vector<double>& frameLengths() const { return m_FrameLengths; }

private:
    // One change of the input: Parse turns a tap or key into a press and a release, which Apply puts
    // in consecutive frames. Kept small: a script of many lines is as many steps.
    struct Step {
        double time;
        double fx, fy;  // the position, as fractions of the screen (a wheel: fy its steps)
        int keycode;    // a key: the SDL keycode; a pad button: the SDL game-controller button
        int target;     // click: the index of the button's name in m_Targets
        int line;
        Action action;  // Down, Move, Up, KeyDown, KeyUp, Click, PadDown, PadUp only
        bool hasPosition;
    };
    std::vector<Step> m_Queue;
    std::vector<std::string> m_Targets;
    size_t m_Next = 0;
    int m_Errors = 0;
    std::vector<double> m_FrameLengths;
    std::string m_Source;
};

}  // namespace pellora
