#pragma once
// The gameplay fixture: a configuration of plain platform templates (three common groups, two grass,
// one winter) and the scenes "Spawner" (game state, pool, path generator, camera, background) and
// "Follow" (a camera that follows the player).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/EventCenter.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/PlatformSpawner.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora::test {

class GameplayTest : public EngineTest {
protected:
    GameplayTest() : EngineTest("gameplay") {}
    void SetUp() override {
        Application::SetPersistentDataPath(dataDir.path());
        GameData::IsAgainGame = true;
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        EventCenter::Clear();
        GameData::IsAgainGame = false;
        Application::SetPersistentDataPath({});
    }
    // Loads the scene and runs its first frame (the generator lays the start of the path then).
    void LoadAndStart(const std::string& scene = "Spawner") {
        engine->LoadSceneNow(scene);
        Frames();
    }
    // A fresh engine on another seed, with the scene loaded and started.
    void Restart(std::uint64_t seed, const std::string& scene = "Spawner") {
        engine.reset();
        EventCenter::Clear();
        engine = std::make_unique<Engine>(Engine::Options{FixtureDir("gameplay"), seed});
        LoadAndStart(scene);
    }
    GameManager& Game() const { return *GameManager::Instance; }
    ObjectPool& Pool() const { return *ObjectPool::Instance; }
    PlatformSpawner& Spawner() const {
        return *GameObject::Find("PlatformSpawner")->GetComponent<PlatformSpawner>();
    }
    static void DecidePath() { EventCenter::Broadcast(EventDefine::DecidePath); }

    TempDir dataDir;
};

inline ::testing::AssertionResult Near(float expected, float actual, float tolerance = 1e-4f) {
    if (std::fabs(expected - actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

}  // namespace pellora::test
