/*
 * Runs a real scene in a test by opening a window, building an engine and stepping it by hand at a
 * fixed sixtieth of a second, so game time passes only when a test asks for it. Start must come
 * before the other helpers, which use the engine or the scene it loads. Play turns a short script
 * into input and steps until it has been used up; Find, Active and Draw then look at the result.
 * The static state the game leaves behind is put back in TearDown.
 */
#pragma once
// The game's own scenes on a headless screen of any size, as a player sees them: a fresh data
// folder and preference store, the real assets, input through timed scripts.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "core/EventCenter.h"
#include "core/GameData.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetsLocation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "services/SDKMgr.h"
#include "support/TempDir.h"
#include "tools/Dispatcher.h"

namespace pellora::test {

class GameScreenTest : public ::testing::Test {
protected:
    // A test may call TearDown and then SetUp itself to begin again, as LegibilityTest does for
    // each screen size. The data folder is then the same one, since it belongs to the fixture
    // object.
    void SetUp() override {
        Application::SetPersistentDataPath(data.path());
        PlayerPrefs::Open(data.path());
        GameData::IsAgainGame = false;
    }
    void TearDown() override {
        // The engine goes first, so its objects are destroyed while the window, the event tables
        // and the preferences still exist.
        engine.reset();
        Window::Close();
        EventCenter::Clear();
        SDKMgr::ResetStatics();
        Dispatcher::Instance().RemoveAllObserver();
        GameData::IsAgainGame = false;
        Application::ResetQuit();
        Time::SetTimeScale(1);
        PlayerPrefs::Close();
    }
    void Start(const std::string& scene, int width = 540, int height = 960, bool again = false) {
        Window::Open({width, height, true});
        engine = std::make_unique<Engine>(Engine::Options{AssetsLocation::Folder(), 3});
        // Set before the load, so the scene's objects find it when they start.
        GameData::IsAgainGame = again;
        engine->LoadSceneNow(scene);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
    }
    // Runs a script whose times count from now until it is done, then `after` more frames.
    void Play(const std::string& lines, int after = 1) {
        std::istringstream in(lines);
        std::ostringstream shifted;
        // The default format keeps six significant digits and would turn 1234.567 into 1234.57.
        // Fixed notation keeps the microseconds: with the clock at 2, "0.5 key Escape" becomes
        // "2.500000 key Escape".
        shifted << std::fixed << std::setprecision(6);
        const double now = Time::unscaledTime();
        double t;
        std::string rest;
        while (in >> t && std::getline(in, rest)) shifted << (now + t) << rest << "\n";
        InputSystem::Current().SetScript(ScriptedInput::Parse(shifted.str(), "test script"));
        // At most 1000 frames, about 16.7 s, so a script that does not finish cannot hang the
        // test.
        for (int guard = 0; guard < 1000 && !InputSystem::Current().script()->finished(); ++guard) Frames(1);
        Frames(after);
        EXPECT_EQ(InputSystem::Current().script()->errorCount(), 0) << lines;
    }
    GameObject* Find(const std::string& path) { return SceneManager::GetActiveScene().FindPath(path); }
    // A path that finds nothing counts as inactive, so a misspelt path also gives false.
    bool Active(const std::string& path) {
        GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    // Draws the scene as it stands, without advancing time. The caller frees the surface with
    // SDL_FreeSurface.
    SDL_Surface* Draw() {
        RenderSystem& render = *engine->GetSystem<RenderSystem>();
        render.DrawFrame();
        return render.ReadPixels();
    }

    // Declared before the engine, so the folder is destroyed after it.
    TempDir data;
    std::unique_ptr<Engine> engine;
};

}  // namespace pellora::test
