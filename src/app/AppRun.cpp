#include "app/AppRun.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RunReport.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Window.h"

namespace pellora {

namespace {
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// A real frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr double kMaxRealFrameTime = 0.1;

bool WriteReport(const std::string& target, const nlohmann::ordered_json& report) {
    std::string text = report.dump(2) + "\n";
    if (target == "-") {
        std::cout << text << std::flush;
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << "pellora: cannot write the report to " << target << "\n";
        return false;
    }
    return true;
}

bool LimitReached(const AppOptions& o, std::uint64_t frames) {
    if (o.frames && frames >= *o.frames) return true;
    if (o.seconds && Time::unscaledTime() >= *o.seconds - 1e-9) return true;
    return false;
}
}  // namespace

int RunApp(const AppOptions& options) {
    Application::SetHeadless(options.headless);
    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    Debug::Log("data folder: " + Application::persistentDataPath().string());

    try {
        Window::Open({options.windowWidth, options.windowHeight, options.headless});
    } catch (const std::exception& e) {
        std::cerr << "pellora: " << e.what() << "\n";
        return 1;
    }
    // Declared before the engine so the window outlives the textures the engine's sprites hold.
    struct WindowCloser {
        ~WindowCloser() { Window::Close(); }
    } windowCloser;
    for (const auto& request : options.screenshots) {
        std::filesystem::path file;
        std::optional<std::uint64_t> frame;
        if (ScreenCapture::ParseRequest(request, file, frame)) ScreenCapture::Schedule(file, frame);
    }

    std::uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    // Sound through the device only in a window; headless runs keep the silent timing.
    AudioSystem::SetDeviceAudioEnabled(!options.headless);
    Engine engine(Engine::Options{PELLORA_ASSETS_DIR, seed});
    if (!options.inputScript.empty()) {
        try {
            InputSystem::Current().SetScript(ScriptedInput::LoadFile(options.inputScript));
        } catch (const std::exception& e) {
            std::cerr << "pellora: " << e.what() << "\n";
            return 1;
        }
    }
    try {
        engine.LoadSceneNow(options.scene);
    } catch (const std::exception& e) {
        std::cerr << "pellora: cannot load scene '" << options.scene << "': " << e.what() << "\n";
        return 1;
    }

    std::uint64_t frames = 0;
    auto last = std::chrono::steady_clock::now();
    while (!Application::quitRequested() && !LimitReached(options, frames)) {
        double dt = kHeadlessFrameTime, real = kHeadlessFrameTime;
        if (!options.headless) {
            auto now = std::chrono::steady_clock::now();
            real = std::chrono::duration<double>(now - last).count();
            dt = std::min(real, kMaxRealFrameTime);
            last = now;
        }
        engine.Step(dt, real);
        ++frames;
    }

    bool ok = ScreenCapture::WriteRemaining() && ScreenCapture::failures() == 0;
    if (!options.report.empty())
        ok = WriteReport(options.report, RunReport::Build(engine.activeScene().name(), frames, Time::unscaledTime())) && ok;
    return ok ? 0 : 1;
}

}  // namespace pellora
