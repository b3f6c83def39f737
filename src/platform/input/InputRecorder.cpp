#include "platform/input/InputRecorder.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/RunReport.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"

namespace pellora {

namespace {
struct Recording {
    std::ofstream out;
    std::filesystem::path file;
    Vector2 last{-1, -1};
    double frameTime = 0;  // the clock at the start of the frame being stepped
};
std::unique_ptr<Recording> g_Recording;
size_t g_ReplayedFrames = 0;

std::string ErrorText(int error) {
    return error ? std::strerror(error) : "a write failed";
}

// Enough digits that a pixel position and a frame length come back exactly.
std::string Number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9f", v);
    return buffer;
}

std::string Fractions(Vector2 p) {
    const double w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    return Number(std::clamp(p.x / w, 0.0, 1.0)) + " " + Number(std::clamp(p.y / h, 0.0, 1.0));
}

class InputRecorderSystem : public EngineSystem {
public:
    void OnFrameBegin() override { InputRecorder::Capture(Time::unscaledTime()); }
};

// After the input system (order 0), before the interface reads the pointer.
const bool kInputRecorderRegistered = Engine::RegisterSystemFactory(5, [] {
    g_ReplayedFrames = 0;
    return std::make_unique<InputRecorderSystem>();
});

const bool kReported = [] {
    RunReport::SetSection("inputErrors", [] {
        Engine* engine = Engine::TryCurrent();
        const ScriptedInput* script = engine ? InputSystem::Current().script() : nullptr;
        return nlohmann::ordered_json(script ? script->errorCount() : 0);
    });
    return true;
}();
}  // namespace

void InputRecorder::Start(const std::filesystem::path& file, const std::string& replay) {
    auto r = std::make_unique<Recording>();
    r->file = file;
    errno = 0;
    r->out.open(file, std::ios::binary | std::ios::trunc);
    if (!r->out) throw IOError("cannot write the recording " + file.string() + ": " + ErrorText(errno));
    r->out << "# recorded input: replay with --headless --input FILE " << replay << "\n";
    g_Recording = std::move(r);
}

std::string InputRecorder::Finish() {
    if (!g_Recording) return {};
    const std::unique_ptr<Recording> r = std::move(g_Recording);
    // The flush and the close are where a full disk shows; a stream that failed earlier in the run
    // keeps no reason, so then the message says only that a write failed.
    errno = 0;
    r->out.flush();
    r->out.close();
    if (r->out) return {};
    return "cannot write the recording " + r->file.string() + ": " + ErrorText(errno);
}

bool InputRecorder::active() {
    return g_Recording != nullptr;
}

double InputRecorder::NextFrame(double dt, bool headless) {
    if (headless && Engine::TryCurrent())
        if (const ScriptedInput* script = InputSystem::Current().script())
            if (g_ReplayedFrames < script->frameLengths().size())
                dt = script->frameLengths()[g_ReplayedFrames++];
    if (g_Recording) g_Recording->out << Number(Time::unscaledTime()) << " frame " << Number(dt) << "\n";
    return dt;
}

void InputRecorder::Capture(double now) {
    if (!g_Recording) return;
    std::ostream& out = g_Recording->out;
    const std::string t = Number(now);
    const Vector2 p = Input::mousePosition();
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    if (down) out << t << " down " << Fractions(p) << "\n";
    if (up) out << t << " up " << Fractions(p) << "\n";
    if (!down && !up && p != g_Recording->last) out << t << " move " << Fractions(p) << "\n";
    g_Recording->last = p;
    const InputState& state = InputState::Get();
    for (const auto* keys : {&state.keysDownThisFrame(), &state.keysUpThisFrame()}) {
        std::vector<int> sorted(keys->begin(), keys->end());
        std::sort(sorted.begin(), sorted.end());
        for (int key : sorted) {
            // The game's input, as the pointer above: what a capture held back is not part of it.
            if (!state.KeySeen(key)) continue;
            const char* name = SDL_GetKeyName(key);
            // Names with a space ("Left Shift") do not fit the script's one-word key names.
            if (!name || !*name || std::string(name).find(' ') != std::string::npos) continue;
            out << t << (keys == &state.keysDownThisFrame() ? " keydown " : " keyup ") << name << "\n";
        }
    }
}

}  // namespace pellora
