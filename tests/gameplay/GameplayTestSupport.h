#pragma once
// Runs of the real Main scene (the game's own assets) on a manual clock, with taps fed through the
// input layer as a player's would be, and a bot that hops toward the next main-path element.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/EventCenter.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/PlatformSpawner.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "support/TempDir.h"

namespace pellora::test {

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(dataDir.path());
        Screen::SetSize(1080, 1920);
        GameData::IsAgainGame = true;
    }
    void TearDown() override {
        engine.reset();
        EventCenter::Clear();
        GameData::IsAgainGame = false;
        Application::SetPersistentDataPath({});
    }

    void Load(std::uint64_t seed) {
        engine = std::make_unique<Engine>(Engine::Options{AssetsLocation::Folder(), seed});
        engine->LoadSceneNow("Main");
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(frameLength);
    }
    // Runs frames until the condition holds or the limit passes; returns whether it held.
    template <typename F>
    bool FramesUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames();
        }
        return done();
    }

    GameManager& Game() const { return *GameManager::Instance; }
    ObjectPool& Pool() const { return *ObjectPool::Instance; }
    PlatformSpawner& Spawner() const {
        return *GameObject::Find("PlatformSpawner")->GetComponent<PlatformSpawner>();
    }
    PlayerController* Player() const {
        GameObject* go = GameObject::FindWithTag("Player");
        return go ? go->GetComponent<PlayerController>() : nullptr;
    }

    // A tap in the next frame, at a fraction of the screen (x from the left, y from the bottom).
    void TapNextFrame(float fx, float fy = 0.5f) {
        const double at = Time::unscaledTime() + 1.0 / 120.0;
        InputSystem::Current().SetScript(ScriptedInput::Parse(fmt::format("{} tap {} {}", at, fx, fy)));
    }
    void TapSide(bool left) { TapNextFrame(left ? 0.25f : 0.75f); }

    // The player stands still on a platform and may tap.
    bool Standing() const {
        const PlayerController* p = Player();
        if (!p || p->IsJumping() || !p->LastHitGo() || p->NextPlatformLeft() == Vector3::Zero()) return false;
        return std::fabs(p->my_Body->velocity().y) < 0.01f;
    }
    // Which side the next main-path element lies on, seen from the platform last found under the
    // feet; nullopt when that platform is not on the main path.
    std::optional<bool> NextIsLeft() const {
        const PlayerController* p = Player();
        const Vector3 at = p->LastHitGo()->transform().position();
        const auto& path = Spawner().RecentMainPath();
        for (size_t i = 0; i + 1 < path.size(); ++i)
            if (std::fabs(path[i].x - at.x) < 0.01f && std::fabs(path[i].y - at.y) < 0.01f)
                return path[i + 1].x < path[i].x;
        return std::nullopt;
    }
    // Plays like the autoplay bot until the given number of hops, a death, or the frame limit.
    void Autoplay(int hops, int frameLimit) {
        for (int i = 0; i < frameLimit && Player()->Hops() < hops && !Game().IsGameOver; ++i) {
            if (Standing()) {
                auto left = NextIsLeft();
                ASSERT_TRUE(left.has_value())
                    << "standing off the main path after " << Player()->Hops() << " hops";
                TapSide(*left);
                Frames(2);
                continue;
            }
            Frames();
        }
    }

    TempDir dataDir;
    std::unique_ptr<Engine> engine;
    double frameLength = 1.0 / 60.0;  // each frame's length (a slow device's are longer)
};

}  // namespace pellora::test
