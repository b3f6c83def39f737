#pragma once
// The real game for benchmarks: the main scene, entered as a restart enters it, on a headless
// window, with the autoplay bot tapping, and a data folder of its own.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/PlatformSpawner.h"
#include "gameplay/PlayerController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"

namespace pellora::bench {

class RunningGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // inWindow: a real window on the display, every frame drawn and presented (else headless).
    explicit RunningGame(std::uint64_t seed = 7, bool inWindow = false) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_DataDir = pattern;
        Application::SetHeadless(!inWindow);
        Application::SetPersistentDataPath(m_DataDir);
        AudioSystem::SetDeviceAudioEnabled(false);
        Window::Open({540, 960, !inWindow});
        engine = std::make_unique<Engine>(Engine::Options{AssetsLocation::Folder(), seed});
        AutoplayBot::Attach();
        Restart();
    }
    ~RunningGame() {
        engine.reset();
        Window::Close();
        std::error_code ec;
        if (!m_DataDir.empty()) std::filesystem::remove_all(m_DataDir, ec);
    }

    // One frame; a finished run is counted and a new one started, as the restart button would.
    void Frame() {
        engine->Step(kFrame);
        if (GameManager::Instance && GameManager::Instance->IsGameOver) {
            ++deaths;
            m_HopsBefore += CurrentHops();
            Restart();
        }
    }
    // Hops over every run so far.
    std::uint64_t Hops() { return m_HopsBefore + CurrentHops(); }
    // How high the current run's camera has climbed, as the report says it.
    double ClimbedHeight() {
        auto* spawner = Object::FindObjectOfType<PlatformSpawner>();
        Camera* camera = Camera::main();
        return spawner && camera ? camera->transform().position().y + spawner->ClimbOffset() : 0;
    }

    std::unique_ptr<Engine> engine;
    std::uint64_t deaths = 0;

private:
    void Restart() {
        GameData::IsAgainGame = true;
        engine->LoadSceneNow("Main");
        m_Player = nullptr;
    }
    std::uint64_t CurrentHops() {
        if (!m_Player) m_Player = Object::FindObjectOfType<PlayerController>();
        return m_Player ? static_cast<std::uint64_t>(m_Player->Hops()) : 0;
    }

    std::filesystem::path m_DataDir;
    Handle<PlayerController> m_Player;
    std::uint64_t m_HopsBefore = 0;
};

// A line of /proc/self/status in MiB: "VmHWM" (peak resident memory so far) or "VmRSS" (now).
inline double StatusMiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;  // kB
    return 0;
}
inline double PeakRssMiB() {
    return StatusMiB("VmHWM");
}
inline double RssMiB() {
    return StatusMiB("VmRSS");
}

}  // namespace pellora::bench
