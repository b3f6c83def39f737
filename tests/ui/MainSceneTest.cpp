// The game's own main scene: its interface is complete and ordered so that the character, made by
// the path generator when it starts, already hears the menu's first music announcement.
#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/serialization/GameDataFile.h"
#include "gameplay/PlayerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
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
        GameDataFile::Write(GameDataFile::DefaultPath(), saved);
        Window::Open({540, 960, true});
        {
            Engine engine(Engine::Options{PELLORA_ASSETS_DIR, 3});
            engine.LoadSceneNow("Main");
            engine.Step(1.0 / 60);
            PlayerController* player = nullptr;
            for (GameObject* root : engine.activeScene().roots())
                if (!player) player = root->GetComponentInChildren<PlayerController>();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->gameObject().GetComponent<AudioSource>()->mute(), !music);
            EXPECT_EQ(GameObject::Find("ClickAudio")->GetComponent<AudioSource>()->mute(), !music);
            EXPECT_EQ(UiReport::Build()["visible"], nlohmann::ordered_json::array({"MainPanel"}));
        }
        Window::Close();
    }
}

}  // namespace
}  // namespace pellora::test
