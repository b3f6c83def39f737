// The settings panel: opened from the main menu's gear (by pointer or by focus), its volumes heard
// at once and kept, the language switched live, fullscreen switched, everything there again at the
// next start; the music button keeps its meaning as mute over the volumes.
#include <SDL.h>

#include <cstdio>

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/locale/Catalog.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "ui/GameScreenTest.h"

namespace pellora::test {
namespace {

// Walks through the settings panel with keys, controller and pointer, and checks each change in
// two places: the stored setting and the live state it drives, such as a group volume, the loaded
// language or the window. The engine and window are then torn down and started again to show that
// the settings come back from storage. Volumes and the language catalogue are static state, so the
// fixture puts them back after each test. Range handling is tested without a scene, on the stored
// preferences alone.
class SettingsPanelTest : public GameScreenTest {
protected:
    // The scene goes first, then the shared state. Without the resets a test that turned the music
    // down to 0.8 or switched the language would change what later tests hear and read.
    void TearDown() override {
        GameScreenTest::TearDown();
        AudioSource::SetGroupVolume(AudioGroup::Music, 1);
        AudioSource::SetGroupVolume(AudioGroup::Effects, 1);
        Catalog::Unload();
    }
    // Gives a printable name even when nothing has the focus, so the Tab loop and the expectations
    // need no null check.
    std::string FocusedName() {
        Button* b = FocusNavigator::Focused();
        return b ? b->gameObject().name() : "(none)";
    }
    // Takes the displayed text and not the stored one, because the tests compare it with
    // translated words after the language has changed.
    std::string Shown(const std::string& path) { return Find(path)->GetComponent<Text>()->DisplayText(); }
    // A script line's point at `fraction` along the slider, in fractions of the screen.
    std::string SliderPoint(const std::string& path, float fraction) {
        // screenRect counts y from the top in pixels while a script counts it from the bottom in
        // fractions, hence the "1 -". In a 540 x 960 window, a slider at x 100, y 400, 200 wide
        // and 40 high gives "0.3704 0.5625" for fraction 0.5.
        const ScreenRect r = Find(path)->GetComponent<RectTransform>()->screenRect();
        char line[64];
        std::snprintf(line, sizeof line, "%.4f %.4f", (r.x + r.w * fraction) / Window::width(),
                      1.0f - (r.y + r.h * 0.5f) / Window::height());
        return line;
    }
    static constexpr const char* kPanel = "Canvas/SettingsPanel";
};

TEST_F(SettingsPanelTest, TheGearIsReachedByFocusAndEveryRowChangesItsSettingAtOnce) {
    Start("Main");
    // At most eight presses, so a gear that cannot be focused ends in the failed assertion below
    // and not in an endless loop.
    for (int i = 0; i < 8 && FocusedName() != "btn_Settings"; ++i) Play("0 key Tab");
    ASSERT_EQ(FocusedName(), "btn_Settings") << "the gear takes the focus";
    Play("0 key Return", 20);
    ASSERT_TRUE(Active(kPanel));
    EXPECT_EQ(FocusedName(), "Music");

    // Each press takes ten off: 100 to 90 to 80. The setting is held in percent and the group
    // volume as a fraction, so 80 becomes 0.8.
    Play("0 key Left\n0.1 key Left", 2);
    EXPECT_EQ(GameSettings::MusicVolume(), 80);
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Music), 0.8f) << "heard at once";
    EXPECT_EQ(Find(std::string(kPanel) + "/Card/Music/txt_Value")->GetComponent<Text>()->GetText(), "80%");

    // The keyboard changes the row and the controller changes the value, so the two devices are
    // shown to share one focus.
    Play("0 key Down\n0.1 pad dpleft", 2);
    EXPECT_EQ(FocusedName(), "Effects");
    EXPECT_EQ(GameSettings::EffectsVolume(), 90);
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Effects), 0.9f);
    // The pointer sets the value where it presses and drags.
    Play("0 down " + SliderPoint(std::string(kPanel) + "/Card/Effects/Slider", 0.5f) + "\n0.1 move " +
             SliderPoint(std::string(kPanel) + "/Card/Effects/Slider", 0.25f) + "\n0.2 up",
         2);
    // The press had set about 50, so 25 proves that the drag was followed as well. The tolerance
    // of one leaves room for the rounded script position.
    EXPECT_NEAR(GameSettings::EffectsVolume(), 25, 1);

    Play("0 key Down", 2);
    EXPECT_EQ(FocusedName(), "Language");
    EXPECT_EQ(Shown(std::string(kPanel) + "/Card/Language/txt_Value"), "System");
    // Right moves from System to English and Return moves on to Chinese, so both keys step forward
    // through the languages.
    Play("0 key Right", 2);
    EXPECT_EQ(GameSettings::Language(), "en");
    Play("0 key Return", 2);
    EXPECT_EQ(GameSettings::Language(), "zh");
    // The stored choice and the loaded catalogue are separate, so each is checked.
    EXPECT_EQ(Catalog::Language(), "zh") << "the interface speaks it at once";
    EXPECT_EQ(Shown(std::string(kPanel) + "/Card/txt_Title"), "设置");
    EXPECT_EQ(Shown(std::string(kPanel) + "/Card/Language/txt_Value"), "简体中文");

    Play("0 key Down", 2);
    EXPECT_EQ(FocusedName(), "Fullscreen");
    EXPECT_FALSE(Window::fullscreen());
    Play("0 pad a", 2);
    EXPECT_TRUE(Window::fullscreen());
    EXPECT_TRUE(GameSettings::Fullscreen());
    // The value reads in Chinese because the language was switched a few steps earlier.
    EXPECT_EQ(Shown(std::string(kPanel) + "/Card/Fullscreen/txt_Value"), "开");

    Play("0 key Escape", 30);
    EXPECT_FALSE(Active(kPanel)) << "Escape closes the panel";
    EXPECT_FALSE(Active("Canvas/QuitPanel")) << "and asks nothing";

    // The next start shows and applies what was kept.
    engine.reset();
    Window::Close();
    // Back to full volume first, so the 0.8 after ApplyVolumes can only come from the stored
    // setting.
    AudioSource::SetGroupVolume(AudioGroup::Music, 1);
    AudioSource::SetGroupVolume(AudioGroup::Effects, 1);
    GameSettings::ApplyVolumes();
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Music), 0.8f);
    Start("Main");
    Play("0 click btn_Settings", 20);
    EXPECT_EQ(Find(std::string(kPanel) + "/Card/Music/txt_Value")->GetComponent<Text>()->GetText(), "80%");
    EXPECT_NEAR(Find(std::string(kPanel) + "/Card/Music/Slider")->GetComponent<Slider>()->value(), 0.8f,
                1e-4);
}

TEST_F(SettingsPanelTest, TheMusicButtonStillMutesWhateverTheVolumes) {
    Start("Main");
    // Set away from full so that a mute done by overwriting the volume would be noticed below.
    GameSettings::SetEffectsVolume(40);
    AudioSource* click = GameObject::Find("ClickAudio")->GetComponent<AudioSource>();
    EXPECT_FALSE(click->mute());
    Play("0 click btn_Sound", 2);
    EXPECT_TRUE(click->mute()) << "off is off, at any volume";
    EXPECT_FALSE(GameManager::Instance->GetIsMusicOn());
    EXPECT_EQ(GameSettings::EffectsVolume(), 40) << "and the volume stays for when it is on again";
}

// Writes straight to the stored keys, past the setters, as a damaged or edited file would. Reading
// has to clamp: 250 gives 100 and -3 gives 0.
TEST(GameSettings, StoredValuesOutOfRangeReadAsTheNearestInRange) {
    TempDir data;
    PlayerPrefs::Open(data.path());
    PlayerPrefs::SetInt(GameSettings::kMusicVolumeKey, 250);
    PlayerPrefs::SetInt(GameSettings::kEffectsVolumeKey, -3);
    PlayerPrefs::SetString(GameSettings::kLanguageKey, "../../etc");
    EXPECT_EQ(GameSettings::MusicVolume(), 100);
    EXPECT_EQ(GameSettings::EffectsVolume(), 0);
    EXPECT_EQ(GameSettings::Language(), "") << "an unknown language is the system's";
    // Closed while the temporary folder object is still alive; it is destroyed when the scope
    // ends.
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace pellora::test
