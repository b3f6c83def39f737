#include "platform/engine/Application.h"

#include <SDL.h>

#include "platform/engine/Debug.h"

namespace pellora {

namespace {
std::filesystem::path g_DataPath;
RuntimePlatform g_Platform = RuntimePlatform::LinuxPlayer;
bool g_Headless = false;
bool g_Quit = false;

std::filesystem::path DefaultDataPath() {
    if (const char* env = std::getenv("PELLORA_DATA_DIR"); env && *env) return env;
    if (char* pref = SDL_GetPrefPath("Pellora", "Pellora")) {
        std::filesystem::path p = pref;
        SDL_free(pref);
        return p;
    }
    return std::filesystem::current_path() / ".data";
}
}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
    if (g_DataPath.empty()) g_DataPath = DefaultDataPath();
    std::error_code ec;
    std::filesystem::create_directories(g_DataPath, ec);
    if (ec) Debug::LogError("cannot create data folder " + g_DataPath.string() + ": " + ec.message());
    return g_DataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) { g_DataPath = path; }
RuntimePlatform Application::platform() { return g_Platform; }
void Application::SetPlatform(RuntimePlatform platform) { g_Platform = platform; }
bool Application::isPlaying() { return true; }
bool Application::headless() { return g_Headless; }
void Application::SetHeadless(bool headless) { g_Headless = headless; }
void Application::Quit() { g_Quit = true; }
bool Application::quitRequested() { return g_Quit; }
void Application::ResetQuit() { g_Quit = false; }

}  // namespace pellora
