#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/engine/Errors.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"

namespace pellora {

namespace {
// The due time compares with a little slack: frame times add up in floating point.
constexpr double kTimeSlack = 1e-6;

ScriptedInput::ClickResolver& Resolver() {
    static ScriptedInput::ClickResolver resolver;
    return resolver;
}

// The whole word as a number, or empty.
std::optional<double> ParseNumber(const std::string& text) {
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// In double, so a recorded pixel position comes back as exactly that pixel.
Vector2 ToPixels(double fx, double fy) {
    return {static_cast<float>(fx * Screen::width()), static_cast<float>(fy * Screen::height())};
}
}  // namespace

void ScriptedInput::SetClickResolver(ClickResolver resolver) { Resolver() = std::move(resolver); }

ScriptedInput ScriptedInput::Parse(const std::string& text, const std::string& sourceName) {
    ScriptedInput script;
    script.m_Source = sourceName;
    std::vector<std::pair<double, double>> frames;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string timeText, action;
        if (!(in >> timeText)) continue;
        auto fail = [&](const std::string& why) -> void {
            throw FormatError(sourceName + ":" + std::to_string(number) + ": " + why);
        };
        Event e;
        e.line = number;
        const std::optional<double> time = ParseNumber(timeText);
        if (!time) fail("expected a time in seconds, found '" + timeText + "'");
        e.time = *time;
        if (!(e.time >= 0)) fail("the time must not be negative");
        if (!(in >> action)) fail("missing action after the time");
        if (action == "frame") {
            std::string length;
            const std::optional<double> dt = in >> length ? ParseNumber(length) : std::nullopt;
            if (!dt) fail("'frame' takes the frame's length in seconds");
            if (!(*dt > 0)) fail("a frame's length must be positive");
            frames.emplace_back(e.time, *dt);
            continue;
        }
        static const std::pair<const char*, Action> kActions[] = {
            {"tap", Action::Tap}, {"down", Action::Down},       {"move", Action::Move},  {"up", Action::Up},
            {"key", Action::Key}, {"keydown", Action::KeyDown}, {"keyup", Action::KeyUp},
            {"click", Action::Click}};
        auto it = std::find_if(std::begin(kActions), std::end(kActions),
                               [&](const auto& a) { return action == a.first; });
        if (it == std::end(kActions))
            fail("unknown action '" + action + "' (tap, down, move, up, key, keydown, keyup, click, frame)");
        e.action = it->second;

        std::vector<std::string> args;
        for (std::string a; in >> a;) args.push_back(a);
        bool isKey = e.action == Action::Key || e.action == Action::KeyDown || e.action == Action::KeyUp;
        if (e.action == Action::Click) {
            if (args.size() != 1) fail("'click' takes one object name");
            e.target = args[0];
        } else if (isKey) {
            if (args.size() != 1) fail("'" + action + "' takes one key name");
            try {
                e.keycode = Input::KeyFromName(args[0]);
            } catch (const ArgumentError&) {
                fail("unknown key name '" + args[0] + "'");
            }
        } else {
            bool optional = e.action == Action::Up;
            if (args.size() != 2 && !(optional && args.empty()))
                fail("'" + action + "' takes x and y as fractions of the screen" +
                     (optional ? " (or nothing)" : ""));
            if (args.size() == 2) {
                double xy[2];
                for (int i = 0; i < 2; ++i) {
                    const std::optional<double> value = ParseNumber(args[i]);
                    if (!value) fail("expected a number, found '" + args[i] + "'");
                    xy[i] = *value;
                    if (!(xy[i] >= 0 && xy[i] <= 1)) fail("positions are fractions of the screen, 0 to 1");
                }
                e.fx = xy[0];
                e.fy = xy[1];
                e.hasPosition = true;
            }
        }
        script.m_Events.push_back(e);
    }
    std::stable_sort(script.m_Events.begin(), script.m_Events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& f : frames) script.m_FrameLengths.push_back(f.second);
    for (const Event& e : script.m_Events) {
        switch (e.action) {
            case Action::Tap:
                script.m_Queue.push_back({e.time, Action::Down, e.fx, e.fy, true, 0});
                script.m_Queue.push_back({e.time, Action::Up, e.fx, e.fy, true, 0});
                break;
            case Action::Key:
                script.m_Queue.push_back({e.time, Action::KeyDown, 0, 0, false, e.keycode});
                script.m_Queue.push_back({e.time, Action::KeyUp, 0, 0, false, e.keycode});
                break;
            case Action::Click:
                // The press finds its point when it is due; the release follows where it pressed.
                script.m_Queue.push_back({e.time, Action::Click, 0, 0, false, 0, e.target, e.line});
                script.m_Queue.push_back({e.time, Action::Up, 0, 0, false, 0, {}, e.line});
                break;
            default:
                script.m_Queue.push_back({e.time, e.action, e.fx, e.fy, e.hasPosition, e.keycode});
                break;
        }
    }
    return script;
}

ScriptedInput ScriptedInput::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IOError("cannot read the input script " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

void ScriptedInput::Apply(double now) {
    InputState& state = InputState::Get();
    while (m_Next < m_Queue.size()) {
        const Step& s = m_Queue[m_Next];
        if (s.time > now + kTimeSlack) break;
        // A button or key changes at most once per frame; the rest of the script waits for the next.
        switch (s.action) {
            case Action::Down:
            case Action::Up:
            case Action::Click:
                if (state.ButtonChangedThisFrame(0)) return;
                break;
            case Action::KeyDown:
            case Action::KeyUp:
                if (state.KeyChangedThisFrame(s.keycode)) return;
                break;
            default:
                break;
        }
        if (s.hasPosition) state.MovePointer(ToPixels(s.fx, s.fy));
        if (s.action == Action::Click) {
            std::string why = "nothing finds buttons in this run";
            std::optional<Vector2> at = Resolver() ? Resolver()(s.target, why) : std::nullopt;
            if (!at) {
                ++m_Errors;
                std::cerr << m_Source << ":" << s.line << ": click " << s.target << ": " << why << "\n";
                m_Next += 2;  // the release belongs to the press that did not happen
                continue;
            }
            state.MovePointer(*at);
            state.PressButton(0);
            ++m_Next;
            continue;
        }
        switch (s.action) {
            case Action::Down:
                state.PressButton(0);
                break;
            case Action::Up:
                state.ReleaseButton(0);
                break;
            case Action::KeyDown:
                state.PressKey(s.keycode);
                break;
            case Action::KeyUp:
                state.ReleaseKey(s.keycode);
                break;
            default:
                break;
        }
        ++m_Next;
    }
}

}  // namespace pellora
