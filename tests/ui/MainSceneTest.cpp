// The game's own main scene: its interface is complete and ordered so that the character, made by
// the path generator when it starts, already hears the menu's first music announcement; a first
// run shows where to tap.
#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/serialization/GameDataFile.h"
#include "gameplay/PlayerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Window.h"
#include "support/TempDir.h"
#include "ui/UiReport.h"

namespace pellora::test {
namespace {

TEST(MainScene, WithMusicOffTheCharacterIsSilentFromTheStart) {
    for (bool music : {false, true}) {
        SCOPED_TRACE(music);
        TempDir data;
        Application::SetPersistentDataPath(data.path());
        GameData saved;
        saved.SetIsMusicOn(music);
        saved.SetBestScoreArr(std::vector<std::int32_t>{0, 0, 0});
        saved.SetSkinUnlocked(std::vector<bool>{true, false, false, false, false, false});
        saved.SetDiamondCount(10);
        // The save has to be on disk before the scene loads, as the load is where the music
        // setting comes from.
        GameDataFile::Write(GameDataFile::DefaultPath(), saved);
        Window::Open({540, 960, true});
        {
            // The inner scope ends the engine before Window::Close is called, so the scene is gone
            // while the window is still open.
            Engine engine(Engine::Options{AssetsLocation::Folder(), 3});
            engine.LoadSceneNow("Main");
            // A single step is the point of the test. The generator has to create the character,
            // and the character has to be listening, before the menu announces the music setting
            // in this same frame; otherwise its mute flag would be wrong with music off.
            engine.Step(1.0 / 60);
            PlayerController* player = nullptr;
            // The character is made at run time, so it is searched for below every root instead of
            // at a fixed path.
            for (GameObject* root : engine.activeScene().roots())
                if (!player) player = root->GetComponentInChildren<PlayerController>();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->gameObject().GetComponent<AudioSource>()->mute(), !music);
            // The click sound is checked beside the character, so a failure tells whether the
            // announcement itself was wrong or only the character missed it.
            EXPECT_EQ(GameObject::Find("ClickAudio")->GetComponent<AudioSource>()->mute(), !music);
            EXPECT_EQ(UiReport::Build()["visible"], nlohmann::ordered_json::array({"MainPanel"}));
        }
        Window::Close();
    }
}

TEST(MainScene, AFirstRunShowsWhereToTapUntilTheFirstTap) {
    struct Case {
        std::int32_t best;
        bool hint;
    };
    // The best score decides: 0 means nothing has been scored yet and shows the hint, while 7
    // keeps it hidden from the start.
    for (const Case c : {Case{0, true}, Case{7, false}}) {
        SCOPED_TRACE(c.best);
        TempDir data;
        Application::SetPersistentDataPath(data.path());
        GameData saved;
        saved.SetBestScoreArr(std::vector<std::int32_t>{c.best, 0, 0});
        saved.SetSkinUnlocked(std::vector<bool>{true, false, false, false, false, false});
        GameDataFile::Write(GameDataFile::DefaultPath(), saved);
        Window::Open({540, 960, true});
        {
            Engine engine(Engine::Options{AssetsLocation::Folder(), 3});
            // Set before the load, so that the scene skips the menu and is ready for a tap. The
            // hint belongs to the HUD, which a normal load keeps hidden.
            GameData::IsAgainGame = true;
            engine.LoadSceneNow("Main");
            engine.Step(1.0 / 60);
            GameObject* hint = engine.activeScene().FindPath("Canvas/GamePanel/TapHint");
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->activeInHierarchy(), c.hint) << "when the run is ready";
            // Half a second without input shows that the hint does not go away by itself.
            for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
            EXPECT_EQ(hint->activeInHierarchy(), c.hint) << "until the player taps";
            InputSystem::Current().SetScript(ScriptedInput::Parse(
                std::to_string(Time::unscaledTime()) + " tap 0.75 0.5\n", "test script"));
            // A few frames for the scripted tap to be read and the hop to begin. PlayerIsMove is
            // checked first, so that a lost tap is not mistaken for a hint that failed to hide.
            for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
            EXPECT_TRUE(GameManager::Instance->PlayerIsMove) << "the tap was a hop";
            EXPECT_FALSE(hint->activeInHierarchy()) << "gone with the first tap";
            // The flag is static and outlives the engine. Left on, it would make a later load
            // start in a run instead of at the menu.
            GameData::IsAgainGame = false;
        }
        Window::Close();
    }
}

TEST(MainScene, AControllersDpadHopsInARun) {
    for (const char* side : {"dpleft", "dpright"}) {
        SCOPED_TRACE(side);
        TempDir data;
        // No save is written here, so the run starts from an empty data folder.
        Application::SetPersistentDataPath(data.path());
        Window::Open({540, 960, true});
        {
            Engine engine(Engine::Options{AssetsLocation::Folder(), 3});
            GameData::IsAgainGame = true;
            engine.LoadSceneNow("Main");
            // Twenty frames, a third of a second, let the run get going before the press.
            for (int i = 0; i < 20; ++i) engine.Step(1.0 / 60);
            InputSystem::Current().SetScript(ScriptedInput::Parse(
                std::to_string(Time::unscaledTime()) + " pad " + side + "\n", "test script"));
            for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
            PlayerController* player = Object::FindObjectOfType<PlayerController>();
            ASSERT_NE(player, nullptr);
            EXPECT_TRUE(GameManager::Instance->PlayerIsMove);
            // Facing is the sign of the horizontal scale: a hop to the left mirrors the character
            // with -1, and a hop to the right leaves it at 1.
            EXPECT_EQ(player->transform().localScale().x, std::string(side) == "dpleft" ? -1 : 1)
                << "faces the hop";
            GameData::IsAgainGame = false;
        }
        Window::Close();
    }
}

}  // namespace
}  // namespace pellora::test
