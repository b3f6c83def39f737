#include "app/AppRun.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>

#include "app/InterfaceLanguage.h"
#include "app/ReportWriter.h"
#include "app/RunLog.h"
#include "app/StopSignals.h"
#include "app/WindowPlacement.h"
#include "core/GameData.h"
#include "core/GameSettings.h"
#include "gameplay/AutoplayBot.h"
#include "platform/android/DeviceSim.h"
#include "platform/android/HostSimAnswers.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetsLocation.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FolderLock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/RunReport.h"
#include "platform/engine/TextEscape.h"
#include "platform/engine/Time.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ErrorDialog.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/Window.h"
#include "platform/widgets/FontLibrary.h"

namespace pellora {

namespace {
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// A real frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr double kMaxRealFrameTime = 0.1;
// Frame errors printed one by one; after that only their number at the end.
constexpr std::uint64_t kFrameErrorsShown = 10;

// A run always makes at least one frame, however short its --seconds.
bool LimitReached(const AppOptions& o, std::uint64_t frames) {
    if (frames == 0) return false;
    if (o.frames && frames >= *o.frames) return true;
    if (o.seconds && Time::unscaledTime() >= *o.seconds - 1e-9) return true;
    return false;
}

std::string StartScene(const AppOptions& o) {
    // On the phone the SDK manager lives in the login scene, so every run starts there.
    if (o.deviceSim) return "Login";
    if (!o.scene.empty()) return o.scene;
    if (o.again) return "Main";
    return "Login";
}

// The engine catches what game code throws in its phases; whatever still escapes a frame is
// reported here and the loop goes on, so no game error ends the program.
class FrameGuard {
public:
    template <typename F>
    void Run(std::uint64_t frame, F&& step) {
        try {
            step();
            return;
        } catch (const std::exception& e) {
            Report(frame, e.what());
        } catch (...) {
            Report(frame, "unknown error");
        }
    }
    ~FrameGuard() {
        if (m_Count > kFrameErrorsShown)
            std::cerr << "pellora: " << m_Count << " frames ended in an error in all\n";
    }

private:
    void Report(std::uint64_t frame, const std::string& what) {
        if (++m_Count <= kFrameErrorsShown)
            std::cerr << "pellora: error in frame " << frame << ": " << what << " (the game goes on)\n";
    }
    std::uint64_t m_Count = 0;
};

// What a run holds from the window's opening to its end. On the heap: in the browser the frames
// run after RunApp has returned.
struct RunState {
    explicit RunState(AppOptions o) : options(std::move(o)) {}
    ~RunState() {
        // The window outlives the textures the engine's sprites hold.
        engine.reset();
        if (windowOpen) Window::Close();
    }
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    const AppOptions options;
    bool windowOpen = false;
    std::unique_ptr<Engine> engine;
    std::optional<FrameGuard> guard;
    std::uint64_t frames = 0;
    std::chrono::steady_clock::time_point last;
};

// A damaged asset the game cannot run without ends the run with its reason (see AssetError).
bool DamagedAsset(const Engine& engine) {
    if (engine.fatalError().empty()) return false;
    std::cerr << "pellora: " << TextEscape::Controls(engine.fatalError()) << "\n";
    return true;
}

std::string ReportText(const RunState& state) {
    return RunReport::Build(state.engine->activeScene().name(), state.frames, Time::unscaledTime()).dump(2) +
           "\n";
}

// One frame, unless the run is over.
bool RunFrame(RunState& state) {
    const AppOptions& options = state.options;
    if (Application::quitRequested() || StopSignals::Received() || LimitReached(options, state.frames))
        return false;
    double dt = kHeadlessFrameTime, real = kHeadlessFrameTime;
    if (!options.headless) {
        auto now = std::chrono::steady_clock::now();
        real = std::chrono::duration<double>(now - state.last).count();
        dt = std::min(real, kMaxRealFrameTime);
        state.last = now;
    }
    // A recorded session replays with its own frame lengths.
    dt = InputRecorder::NextFrame(dt, options.headless);
    if (options.headless) real = dt;
    state.guard->Run(state.frames + 1, [&] { state.engine->Step(dt, real); });
    ++state.frames;
    return true;
}

int FinishRun(RunState& state) {
    const AppOptions& options = state.options;
    const std::uint64_t frames = state.frames;
    state.guard.reset();
    WindowPlacement::Remember();
    // A last try for preference changes still waiting for the store (another process held it).
    PlayerPrefs::Close();
    if (DamagedAsset(*state.engine)) return 1;
    // Said only when there is something to write: a player's Ctrl-C in a window needs no words.
    const bool writesOutput =
        !options.report.empty() || !options.screenshots.empty() || !options.recordFile.empty();
    if (int signal = StopSignals::Received(); signal && writesOutput)
        std::cerr << "pellora: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << " after frame "
                  << frames << "; writing the run's output\n";

    bool ok = ScreenCapture::WriteRemaining() && ScreenCapture::failures() == 0;
    if (std::string error = InputRecorder::Finish(); !error.empty()) {
        std::cerr << "pellora: " << TextEscape::Controls(error) << "\n";
        ok = false;
    }
    // The report the run ended with stays readable (the browser's page asks for it after the end).
    const std::string report = ReportText(state);
    RunReport::SetLive([report] { return report; });
    if (!options.report.empty()) {
        std::string error = ReportWriter::Write(options.report, report);
        if (!error.empty()) {
            std::cerr << "pellora: " << TextEscape::Controls(error) << "\n";
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
}  // namespace

int RunApp(const AppOptions& appOptions) {
    auto state = std::make_shared<RunState>(appOptions);
    const AppOptions& options = state->options;
    RunLog::Start(options.verbose);
    Application::SetHeadless(options.headless);
    // Before anything asks which platform it runs on.
    if (options.deviceSim) DeviceSim::Enable();
    if (!options.hostSim.empty()) {
        if (options.deviceSim)
            HostSimAnswers::Apply(options.hostSim);
        else
            std::cerr << "pellora: warning: --host-sim has no effect without --device-sim\n";
    }
    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Before SDL starts: SDL then leaves SIGINT and SIGTERM to us, in a window as headless.
    StopSignals::Install();
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    // Once here, instead of once for every save and preference write that would fail in it.
    if (std::string why = Application::DataFolderProblem(); !why.empty()) {
        std::cerr << "pellora: " << TextEscape::Controls(why) << "\n";
        return 1;
    }
    // Before anything in the data folder is read or written: a second copy would write back the
    // progress it loaded over the first one's.
    const FolderLock::Result lock = FolderLock::Acquire(Application::persistentDataPath());
    if (lock.outcome == FolderLock::Outcome::InUse) {
        const std::string folder = TextEscape::Controls(Application::persistentDataPath().string());
        std::cerr << "pellora: another copy of Pellora is using the data folder " << folder
                  << "; close it first, or give this one another folder with --data-dir\n";
        // The box draws each line as it is, however long: the folder gets one of its own.
        if (!options.headless)
            ErrorDialog::Show("Pellora", "Another copy of Pellora is using the data folder\n" + folder +
                                             "\n\nClose it first, or start this one with another folder\n"
                                             "(--data-dir DIR).");
        return 1;
    }
    if (lock.outcome == FolderLock::Outcome::Unavailable)
        Debug::LogWarning(lock.problem + "; nothing keeps a second copy of the game off this data folder");
    // Rasterised art kept between runs: a second start reads its pixels instead of making them.
    SpriteCache::SetFolder(SpriteCache::DefaultFolder());
    // Fonts get ready while the window opens and the scene loads, where frames are drawn. A
    // headless run draws only the frames its screenshots need: one without any would only wait
    // at exit for fontconfig to finish reading its configuration (any text it lays out starts
    // fontconfig then).
    if (!options.headless || !options.screenshots.empty()) FontLibrary::Prepare();
    Debug::Log("data folder: " + Application::persistentDataPath().string());
    const auto& assets = AssetsLocation::Folder();
    Debug::Log("assets folder: " + assets.string());
    // The first start's art, rasterised when the game was built.
    SpriteCache::SetShippedFolder(SpriteCache::ShippedFolderOf(assets));
    if (!std::filesystem::is_regular_file(assets / "ProjectSettings.json")) {
        std::cerr << "pellora: no game assets in " << assets.string() << "; set " << AssetsLocation::kVariable
                  << " to the folder that holds them\n";
        return 1;
    }
    // The engine reads the settings as it starts; damaged, they end the run here with the reason.
    try {
        ProjectSettings::Load(assets / "ProjectSettings.json");
    } catch (const std::exception& e) {
        std::cerr << "pellora: " << TextEscape::Controls(e.what()) << "\n";
        return 1;
    }

    try {
        Window::Open(WindowPlacement::Choose(options));
        state->windowOpen = true;
    } catch (const std::exception& e) {
        std::cerr << "pellora: " << e.what() << "; use --headless to run without a display\n";
        return 1;
    }
    for (const auto& request : options.screenshots) {
        std::filesystem::path file;
        std::optional<std::uint64_t> frame;
        if (ScreenCapture::ParseRequest(request, file, frame)) ScreenCapture::Schedule(file, frame);
    }

    std::uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    // Sound through the device only in a window; headless runs keep the silent timing.
    AudioSystem::SetDeviceAudioEnabled(!options.headless);
    InterfaceLanguage::SetUp(options.language, assets);
    GameSettings::ApplyVolumes();
    state->engine = std::make_unique<Engine>(Engine::Options{assets, seed});
    Engine& engine = *state->engine;
    // A run without --seed is still repeatable: the report and a recording name the seed drawn.
    RunReport::SetSection("seed", [seed] { return nlohmann::ordered_json(seed); });
    if (!options.inputScript.empty()) {
        try {
            InputSystem::Current().SetScript(ScriptedInput::LoadFile(options.inputScript));
        } catch (const std::exception& e) {
            std::cerr << "pellora: " << TextEscape::Controls(e.what()) << "\n";
            return 1;
        }
    }
    if (!options.recordFile.empty()) {
        try {
            InputRecorder::Start(options.recordFile, "--seed " + std::to_string(seed) + " --window " +
                                                         std::to_string(options.windowWidth) + "x" +
                                                         std::to_string(options.windowHeight));
        } catch (const std::exception& e) {
            std::cerr << "pellora: " << TextEscape::Controls(e.what()) << "\n";
            return 1;
        }
    }
    if (options.autoplay) AutoplayBot::Attach();
    const std::string scene = StartScene(options);
    // Only the game's scenes read the flag: Main, and Login on its way there.
    if (options.again && scene != "Main" && scene != "Login")
        std::cerr << "pellora: warning: --again has no effect with --scene " << TextEscape::Controls(scene)
                  << " (only the game's scenes, Login and Main, start a run)\n";
    // A restart's way into a run: the main scene skips its menu.
    if (options.again) GameData::IsAgainGame = true;
    try {
        engine.LoadSceneNow(scene);
    } catch (const std::exception& e) {
        std::cerr << "pellora: " << TextEscape::Controls("cannot load scene '" + scene + "': " + e.what())
                  << "\n";
        return 1;
    }
    if (DamagedAsset(engine)) return 1;

    // What --report would write now: the browser's page asks for it while the run goes on.
    RunReport::SetLive([raw = state.get()] { return ReportText(*raw); });
    state->guard.emplace();
    state->last = std::chrono::steady_clock::now();
    return FrameLoop::Run([state] { return RunFrame(*state); }, [state] { return FinishRun(*state); });
}

}  // namespace pellora
