#include "platform/engine/Application.h"

#include <atomic>
#include <cstdlib>

#include "platform/engine/BaseDirectories.h"
#include "platform/engine/Debug.h"

namespace pellora {

namespace {
std::filesystem::path g_DataPath;
std::filesystem::path g_DataPathSeen;  // the data folder as it was last found or created
RuntimePlatform g_Platform = RuntimePlatform::LinuxPlayer;
bool g_Headless = false;
bool g_Quit = false;
// Written by a signal handler: a lock-free atomic is the one kind of shared variable it may set.
std::atomic<bool> g_Interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::filesystem::path g_FailedPath;  // the folder whose creation failed, reported once
// The default folder is chosen once; when none could be, why not.
bool g_DefaultChosen = false;
std::string g_NoDefault;

void ChooseDefault() {
    if (!g_DataPath.empty() || g_DefaultChosen) return;
    g_DefaultChosen = true;
    if (const char* env = std::getenv("PELLORA_DATA_DIR"); env && *env) {
        g_DataPath = env;
        return;
    }
    // The folder SDL's pref path gave in earlier versions, so players keep their saves.
    BaseDirectories::Found found = BaseDirectories::Find(BaseDirectories::Kind::Data, "Pellora/Pellora");
    g_DataPath = found.folder;
    g_NoDefault = found.problem;
}
}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
    ChooseDefault();
    // Never a folder relative to wherever the program was started: DataFolderProblem() has said why.
    if (g_DataPath.empty()) return g_DataPath;
    std::error_code ec;
    const bool created = std::filesystem::create_directories(g_DataPath, ec);
    if (ec && g_FailedPath != g_DataPath)
        Debug::LogError("cannot create data folder " + g_DataPath.string() + ": " + ec.message());
    // Said once for each time it goes: every later write would otherwise fail or be lost unseen.
    if (!ec && created && g_DataPathSeen == g_DataPath)
        Debug::LogWarning("the data folder " + g_DataPath.string() +
                          " was removed while the game ran; created it again");
    g_FailedPath = ec ? g_DataPath : std::filesystem::path();
    if (!ec) g_DataPathSeen = g_DataPath;
    return g_DataPath;
}

std::string Application::DataFolderProblem() {
    ChooseDefault();
    if (g_DataPath.empty())
        return "no folder for the save file: " + g_NoDefault +
               "; name one with --data-dir DIR (or PELLORA_DATA_DIR)";
    std::error_code ec;
    std::filesystem::create_directories(g_DataPath, ec);
    std::string problem;
    if (ec)
        problem = "cannot create the data folder " + g_DataPath.string() + ": " + ec.message();
    else if (!std::filesystem::is_directory(g_DataPath, ec))
        problem = "the data folder " + g_DataPath.string() + " is not a folder";
    // The caller reports it; persistentDataPath() does not say it again.
    if (!problem.empty()) g_FailedPath = g_DataPath;
    return problem;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    g_DataPath = path;
    g_DataPathSeen.clear();
    g_DefaultChosen = false;
    g_NoDefault.clear();
}
RuntimePlatform Application::platform() {
    return g_Platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    g_Platform = platform;
}
bool Application::isPlaying() {
    return true;
}
bool Application::headless() {
    return g_Headless;
}
void Application::SetHeadless(bool headless) {
    g_Headless = headless;
}
void Application::Quit() {
    g_Quit = true;
}
bool Application::quitRequested() {
    return g_Quit;
}
void Application::ResetQuit() {
    g_Quit = false;
}
void Application::InterruptWaits() {
    g_Interrupted.store(true, std::memory_order_relaxed);
}
bool Application::waitsInterrupted() {
    return g_Interrupted.load(std::memory_order_relaxed);
}
void Application::ResetInterrupt() {
    g_Interrupted.store(false, std::memory_order_relaxed);
}

}  // namespace pellora
