/*
 * Turns the text of an input script into a queue of timed steps and plays them into InputState as
 * frames go by. LoadFile reads a file within a size limit and hands its text to Parse, which
 * checks each line, splits taps, keys, pad buttons and clicks into a press and a release, and
 * sorts the result by time. Apply then walks the queue from m_Next once per frame and stops at the
 * first step that is not due or must wait a frame. A click's target is looked up only when the
 * click is due, through a resolver shared by all scripts. Frame lengths go to a list of their own.
 */
#include "platform/input/ScriptedInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>

#include "platform/engine/Errors.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TextEscape.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"

namespace pellora {

namespace {
// The due time compares with a little slack: frame times add up in floating point.
constexpr double kTimeSlack = 1e-6;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Built on first use, so a resolver can be set even before main, whatever order the files
// initialise in. It stays empty until SetClickResolver is called.
ScriptedInput::ClickResolver& Resolver() {
    static ScriptedInput::ClickResolver resolver;
    return resolver;
}

// A newline is missing here because Parse has already cut the text at each one. Counting '\r' lets
// files with CRLF line ends parse the same.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The line's words, as views into the script's text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSeparator(line[i])) ++i;
        // Separators at the end of a line leave an empty last word, which is dropped.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Quoted in a message: a script's bytes never reach the terminal raw.
std::string Quote(std::string_view word) {
    return "'" + TextEscape::Controls(word) + "'";
}

// The whole word as a finite number (an optional '+', no spaces, no locale); else why not.
std::optional<double> ParseNumber(std::string_view word, std::string& why) {
    std::string_view digits = word;
    // from_chars refuses a leading '+', so one is taken off: "+2.5" reads as 2.5. In "+-3" and a
    // lone "+" it stays, and both are refused.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so "1.5s" gives 1.5 but ends before
    // the 's' and is not whole.
    const bool whole = !digits.empty() && end == digits.data() + digits.size();
    // from_chars accepts "nan" and "inf" as numbers, so they have to be turned away here; "1e999"
    // comes back as out of range.
    if (whole && std::isnan(value)) {
        why = Quote(word) + " is not a number";
    } else if (whole && (ec == std::errc::result_out_of_range || std::isinf(value))) {
        why = Quote(word) + " is not a finite number";
    } else if (ec == std::errc() && whole) {
        return value;
    } else {
        why.clear();  // the caller says what it expected
    }
    return std::nullopt;
}

// In double, so a recorded pixel position comes back as exactly that pixel.
Vector2 ToPixels(double fx, double fy) {
    // The screen's size is read when the step is applied, so a script fits whatever size the
    // window has then: 0.25 of a 1080 pixel width is 270.
    return {static_cast<float>(fx * Screen::width()), static_cast<float>(fy * Screen::height())};
}

// Why a file of this kind or size cannot be a script, or empty.
std::string Unacceptable(const std::string& name, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "the input script " + name + " is a folder, not a file";
    if (!S_ISREG(st.st_mode))
        return "the input script " + name + " is not a regular file (a pipe or a device is never read)";
    if (static_cast<std::uint64_t>(st.st_size) > ScriptedInput::kMaxFileSize)
        return "the input script " + name + " is " + std::to_string(st.st_size) +
               " bytes; a script may hold at most " + std::to_string(ScriptedInput::kMaxFileSize) + " bytes (8 MiB)";
    return {};
}
}  // namespace

// Replaces the resolver for scripts already loaded, too. With an empty one, each click that comes
// due is counted as an error.
void ScriptedInput::SetClickResolver(ClickResolver resolver) { Resolver() = std::move(resolver); }

// The first bad line ends the parse with a FormatError naming the source and line, so a script is
// returned whole or not at all.
ScriptedInput ScriptedInput::Parse(std::string_view text, const std::string& sourceName) {
    ScriptedInput script;
    script.m_Source = TextEscape::Controls(sourceName);
    // The mark would otherwise stick to the first word and make its time unreadable.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::pair<double, double>> frames;
    // Counts blank and comment lines as well, so messages match the line numbers an editor shows.
    int number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++number;
        // A '#' starts a comment even inside a word, so a click target cannot contain one.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        // Throws on each call. The code after a failed check relies on that: number_ reads *value,
        // and the action lookup reads it->second, with no further test.
        auto fail = [&](const std::string& why) -> void {
            throw FormatError(script.m_Source + ":" + std::to_string(number) + ": " + why);
        };
        // A number word, or the line fails with `expected` (or the number's own fault).
        auto number_ = [&](std::string_view word, const std::string& expected) {
            std::string why;
            const std::optional<double> value = ParseNumber(word, why);
            if (!value) fail(expected + (why.empty() ? ", found " + Quote(word) : ": " + why));
            return *value;
        };
        const double time = number_(words[0], "expected a time in seconds");
        if (!(time >= 0)) fail("the time must not be negative");
        if (words.size() < 2) fail("missing action after the time");
        const std::string_view action = words[1];
        const std::vector<std::string_view> args(words.begin() + 2, words.end());
        // Handled before the action table because it makes no step: it only adds to the frame
        // lengths.
        if (action == "frame") {
            if (args.size() != 1) fail("'frame' takes the frame's length in seconds");
            const double dt = number_(args[0], "'frame' takes the frame's length in seconds");
            if (!(dt > 0)) fail("a frame's length must be positive");
            if (dt > kMaxFrameLength) fail("a frame's length must be at most 1 second, found " + Quote(args[0]));
            frames.emplace_back(time, dt);
            continue;
        }
        static const std::pair<std::string_view, Action> kActions[] = {
            {"tap", Action::Tap},     {"down", Action::Down},   {"move", Action::Move},
            {"up", Action::Up},       {"key", Action::Key},     {"keydown", Action::KeyDown},
            {"keyup", Action::KeyUp}, {"click", Action::Click}, {"pad", Action::Pad},
            {"wheel", Action::Wheel}};
        auto it = std::find_if(std::begin(kActions), std::end(kActions),
                               [&](const auto& a) { return action == a.first; });
        if (it == std::end(kActions))
            fail("unknown action " + Quote(action) +
                 " (tap, down, move, up, key, keydown, keyup, click, pad, wheel, frame)");
        // The line number travels with the step, so a click that fails during the run can still
        // say where it was written.
        Step step{time, 0, 0, 0, 0, number, it->second, false};
        const bool isKey = step.action == Action::Key || step.action == Action::KeyDown || step.action == Action::KeyUp;
        if (step.action == Action::Click) {
            if (args.size() != 1) fail("'click' takes one object name");
            // The index of the name added on the next line.
            step.target = static_cast<int>(script.m_Targets.size());
            script.m_Targets.emplace_back(args[0]);
        } else if (step.action == Action::Pad) {
            if (args.size() != 1) fail("'pad' takes one controller button name");
            try {
                // Controller buttons share the keycode field with keys; the action tells Apply
                // which of the two it holds.
                step.keycode = Input::PadButtonFromName(std::string(args[0]));
            } catch (const ArgumentError&) {
                fail("unknown controller button " + Quote(args[0]) + " (SDL's names: a, b, start, dpleft, dpright, ...)");
            }
        } else if (step.action == Action::Wheel) {
            if (args.size() != 1) fail("'wheel' takes the number of steps");
            // The wheel borrows fy for its steps. hasPosition stays false, so Apply does not take
            // them for a place on the screen.
            step.fy = number_(args[0], "'wheel' takes the number of steps");
            if (!(std::fabs(step.fy) <= kMaxWheelSteps))
                fail("a wheel turn is at most " + std::to_string(kMaxWheelSteps) + " steps either way");
        } else if (isKey) {
            if (args.size() != 1) fail(Quote(action) + " takes one key name");
            try {
                step.keycode = Input::KeyFromName(std::string(args[0]));
            } catch (const ArgumentError&) {
                fail("unknown key name " + Quote(args[0]));
            }
        } else {
            // A bare "up" releases wherever the pointer is by then.
            const bool optional = step.action == Action::Up;
            if (args.size() != 2 && !(optional && args.empty()))
                fail(Quote(action) + " takes x and y as fractions of the screen" + (optional ? " (or nothing)" : ""));
            if (args.size() == 2) {
                double xy[2];
                for (int i = 0; i < 2; ++i) {
                    xy[i] = number_(args[i], "expected a number");
                    if (!(xy[i] >= 0 && xy[i] <= 1)) fail("positions are fractions of the screen, 0 to 1");
                }
                step.fx = xy[0];
                step.fy = xy[1];
                step.hasPosition = true;
            }
        }
        // A tap or key becomes a press and a release (which Apply puts in consecutive frames); a click's
        // press finds its point when it is due, and the release follows where it pressed.
        switch (step.action) {
            // "2 tap 0.25 0.5" queues a Down and an Up, both at time 2 with that position. Apply
            // presses in the first frame due, then finds the button already changed and leaves the
            // Up for the next frame.
            case Action::Tap:
                step.action = Action::Down;
                script.m_Queue.push_back(step);
                step.action = Action::Up;
                break;
            case Action::Key:
                step.action = Action::KeyDown;
                script.m_Queue.push_back(step);
                step.action = Action::KeyUp;
                break;
            case Action::Pad:
                step.action = Action::PadDown;
                script.m_Queue.push_back(step);
                step.action = Action::PadUp;
                break;
            case Action::Click:
                script.m_Queue.push_back(step);
                // A fresh step without a position, so the release does not move the pointer off
                // the point the press found. It must directly follow its Click, because Apply
                // skips both together when the click fails.
                step = Step{time, 0, 0, 0, 0, number, Action::Up, false};
                break;
            default:
                break;
        }
        // Adds the second half of a split action, or the whole of a single one.
        script.m_Queue.push_back(step);
    }
    // Equal times keep their order in the file (and a press stays before its release).
    std::stable_sort(script.m_Queue.begin(), script.m_Queue.end(),
                     [](const Step& a, const Step& b) { return a.time < b.time; });
    // The times serve only to order the lengths and are then dropped.
    std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    script.m_FrameLengths.reserve(frames.size());
    for (const auto& f : frames) script.m_FrameLengths.push_back(f.second);
    return script;
}

ScriptedInput ScriptedInput::LoadFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    // This first look refuses a folder, pipe or device before it is opened. A failed stat is
    // passed over, as open then reports the reason.
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0)
        if (std::string why = Unacceptable(name, st); !why.empty()) throw IOError(why);
    // Not blocking: a pipe that slipped in between the checks must not hold up the run.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw IOError("cannot read the input script " + name + ": " + std::strerror(errno));
    // Closes the descriptor on each way out, including the throws below and those from Parse.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The path may name another file by now, so the checks are repeated on the one actually open,
    // and its size is the one used.
    if (::fstat(fd, &st) != 0) throw IOError("cannot read the input script " + name + ": " + std::strerror(errno));
    if (std::string why = Unacceptable(name, st); !why.empty()) throw IOError(why);
    // One buffer of the file's size, read once; a file that grows past the limit meanwhile is refused.
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    // The buffer has one byte more than the file's size, so an unchanged file ends without growing
    // it: 100 bytes get a buffer of 101, the first read can take all 100, and the next returns 0.
    std::size_t used = 0;
    for (;;) {
        // A full buffer means the file holds more than its reported size. It doubles up to one
        // byte past the limit; filling that last byte proves the file too long.
        if (used == text.size()) {
            if (text.size() > kMaxFileSize)
                throw IOError("the input script " + name + " grew past " + std::to_string(kMaxFileSize) +
                              " bytes while it was read");
            text.resize(std::min(text.size() * 2, kMaxFileSize + 1));
        }
        const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw IOError("cannot read the input script " + name + ": " + std::strerror(errno));
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    text.resize(used);
    return Parse(text, name);
}

// Returns the problem instead of throwing, and does not open the file: one that exists but may not
// be read passes here and fails in LoadFile.
std::string ScriptedInput::FileProblem(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "cannot read the input script " + file.string() + ": " + std::strerror(errno);
    return Unacceptable(file.string(), st);
}

// Must run after InputState::BeginFrame, which clears the changes checked below; otherwise last
// frame's press would hold the script back.
void ScriptedInput::Apply(double now) {
    InputState& state = InputState::Get();
    while (m_Next < m_Queue.size()) {
        const Step& s = m_Queue[m_Next];
        // Ten frames of 0.1 add up to just under 1, and the slack still lets a step at time 1 run
        // in that frame.
        if (s.time > now + kTimeSlack) break;
        // A button or key changes at most once per frame; the rest of the script waits for the next.
        switch (s.action) {
            case Action::Down:
            case Action::Up:
            case Action::Click:
                // Returning, not skipping, keeps the script in order: later steps wait too, even
                // those for other keys. m_Next has not moved, so this step is tried again next
                // frame.
                if (state.ButtonChangedThisFrame(0)) return;
                break;
            case Action::KeyDown:
            case Action::KeyUp:
                if (state.KeyChangedThisFrame(s.keycode)) return;
                break;
            case Action::PadDown:
            case Action::PadUp:
                if (state.PadButtonChangedThisFrame(s.keycode)) return;
                break;
            // Moves and wheel turns have no such limit; several can apply in one frame.
            default:
                break;
        }
        // Comes before the press or release below, so that it happens at the new place. For a Move
        // this is the whole step.
        if (s.hasPosition) {
            state.NoteDevice(InputDevice::Touch);
            state.MovePointer(ToPixels(s.fx, s.fy));
        }
        if (s.action == Action::Click) {
            // The reason given when no resolver is set; a resolver can replace it with its own.
            std::string why = "nothing finds buttons in this run";
            const std::string& target = m_Targets[static_cast<std::size_t>(s.target)];
            std::optional<Vector2> at = Resolver() ? Resolver()(target, why) : std::nullopt;
            if (!at) {
                // A failed click is counted and reported, but the script goes on.
                ++m_Errors;
                std::cerr << m_Source << ":" << s.line << ": click " << TextEscape::Controls(target) << ": "
                          << TextEscape::Controls(why) << "\n";
                m_Next += 2;  // the release belongs to the press that did not happen
                continue;
            }
            // The resolver's point is used as it is, in the pointer's pixels and not as fractions.
            state.MovePointer(*at);
            state.NoteDevice(InputDevice::Touch);
            state.PressButton(0);
            ++m_Next;
            continue;
        }
        switch (s.action) {
            case Action::Down:
                state.NoteDevice(InputDevice::Touch);
                state.PressButton(0);
                break;
            case Action::Up:
                state.ReleaseButton(0);
                break;
            case Action::Wheel:
                state.NoteDevice(InputDevice::Mouse);
                state.Scroll({0, static_cast<float>(s.fy)});
                break;
            case Action::KeyDown:
                state.NoteDevice(InputDevice::Keyboard);
                state.PressKey(s.keycode);
                break;
            case Action::KeyUp:
                state.ReleaseKey(s.keycode);
                break;
            case Action::PadDown:
            case Action::PadUp:
                // Takes the same path as a real controller, so "pad dpleft" can also tap the left
                // half of the screen.
                InputSystem::ApplyPadButton(s.keycode, s.action == Action::PadDown);
                break;
            // A Move has done its work above. Parse queues no Tap, Key or Pad, having split them.
            default:
                break;
        }
        ++m_Next;
    }
}

}  // namespace pellora
