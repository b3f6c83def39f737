// Hints name the controls of the device in hand: the first-run hint, the pause line and the
// ranking's close line follow the last device used (mouse "Click", touch "Tap", the key names, a
// controller's button glyphs), switching back and forth as the player does.
#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/locale/Catalog.h"
#include "platform/widgets/Text.h"
#include "ui/DeviceHint.h"
#include "ui/GameScreenTest.h"

namespace pellora::test {
namespace {

class DeviceHintTest : public GameScreenTest {
protected:
    // The catalog is loaded through a static call and outlasts the scene, so without the unload a
    // later test in the same process could start in this one's language.
    void TearDown() override {
        GameScreenTest::TearDown();
        Catalog::Unload();
    }
    // Reads the text as displayed, since the cases compare translated wording. The path must
    // exist, because the result of Find is used unchecked.
    std::string Shown(const std::string& path) { return Find(path)->GetComponent<Text>()->DisplayText(); }
    bool GlyphShown(const std::string& path) {
        Image* glyph = Find(path)->GetComponent<DeviceHint>()->glyph();
        // Having an image isn't enough: it must also have a sprite, and every parent must be
        // active, or the player would see nothing.
        return glyph && glyph->gameObject().activeInHierarchy() && glyph->sprite;
    }
    // A device used without pressing anything that matters here.
    void Use(InputDevice device) {
        SDL_Event e{};
        switch (device) {
            case InputDevice::Mouse:
                e.type = SDL_MOUSEWHEEL;
                // SDL gives mouse events made from touches an id of their own; 0 keeps this one a
                // real mouse's. A wheel turn names the device without clicking a button.
                e.wheel.which = 0;
                e.wheel.y = 1;
                InputSystem::HandleEvent(e);
                break;
            case InputDevice::Touch:  // a finger lifted at once, in a corner away from every button
                e.type = SDL_FINGERDOWN;
                e.tfinger.fingerId = 7;
                // SDL's finger positions run from 0 to 1 across the window, so in one 540 by 960
                // this is about pixel (270, 19).
                e.tfinger.x = 0.5f;
                e.tfinger.y = 0.02f;
                InputSystem::HandleEvent(e);
                // The frame in between lets the game see the finger down before it lifts. The same
                // event is then sent again with only its type changed, so the finger id matches
                // and the touch ends.
                Frames(1);
                e.type = SDL_FINGERUP;
                InputSystem::HandleEvent(e);
                break;
            case InputDevice::Keyboard:
                Play("0 key F2", 0);
                break;
            case InputDevice::Controller:
                Play("0 pad x", 0);
                break;
        }
        // Gives the hints a frame to follow the change before a test reads them.
        Frames(1);
        // Guards the cases: if the event hadn't changed the device, a wrong hint would say nothing
        // about the hint itself.
        EXPECT_EQ(Input::lastDevice(), device);
    }
};

TEST_F(DeviceHintTest, TheFirstRunHintAndThePauseLineFollowTheDeviceInHand) {
    struct Case {
        InputDevice device;
        const char* left;
        const char* right;
        const char* resume;
        bool glyph;
    };
    // The keyboard comes first and last, so the wording must also return after the other devices.
    // The controller's texts lack a verb and a button name because the glyph stands in for them,
    // which is why only that row expects one.
    const Case cases[] = {
        {InputDevice::Keyboard, "Press ← or A to hop left", "Press → or D to hop right", "Press Esc to go on",
         false},
        {InputDevice::Mouse, "Click here to hop left", "Click here to hop right",
         "Click the play button to go on", false},
        {InputDevice::Controller, "to hop left", "to hop right", "to go on", true},
        {InputDevice::Touch, "Tap here to hop left", "Tap here to hop right", "Tap the play button to go on",
         false},
        {InputDevice::Keyboard, "Press ← or A to hop left", "Press → or D to hop right", "Press Esc to go on",
         false},
    };
    Start("Main", 540, 960, true);
    Catalog::Load(PELLORA_LOCALE_DIR, "en");
    ASSERT_TRUE(Active("Canvas/GamePanel/TapHint")) << "a first run shows where to hop";
    // Pausing puts the pause line and the hop hint on screen together, so one pass over the
    // devices checks both.
    Play("0 key Escape", 2);
    ASSERT_TRUE(Active("Canvas/GamePanel/Paused"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Use(c.device);
        // Stops here if using the device made the player hop, since the texts below would then
        // belong to a hidden hint.
        ASSERT_TRUE(Active("Canvas/GamePanel/TapHint")) << "no hop while paused";
        EXPECT_EQ(Shown("Canvas/GamePanel/TapHint/Left/txt_Tap"), c.left);
        EXPECT_EQ(Shown("Canvas/GamePanel/TapHint/Right/txt_Tap"), c.right);
        EXPECT_EQ(Shown("Canvas/GamePanel/Paused/txt_Resume"), c.resume);
        EXPECT_EQ(GlyphShown("Canvas/GamePanel/TapHint/Left/txt_Tap"), c.glyph);
        EXPECT_EQ(GlyphShown("Canvas/GamePanel/Paused/txt_Resume"), c.glyph);
    }
    // And in the other language.
    Catalog::Load(PELLORA_LOCALE_DIR, "zh");
    // The language changed while the scene was running; the frame inside Use lets the labels take
    // up the new texts before they are read.
    Use(InputDevice::Mouse);
    EXPECT_EQ(Shown("Canvas/GamePanel/TapHint/Left/txt_Tap"), "单击这里向左跳");
    Use(InputDevice::Keyboard);
    EXPECT_EQ(Shown("Canvas/GamePanel/Paused/txt_Resume"), "按 Esc 继续");
}

TEST_F(DeviceHintTest, TheRankingsCloseLineFollowsTheDeviceInHand) {
    Start("Main");
    Catalog::Load(PELLORA_LOCALE_DIR, "en");
    Play("0 click btn_Rank", 20);
    const std::string tip = "Canvas/RankPanel/ScoreList/txt_Tip";
    ASSERT_TRUE(Active(tip));
    EXPECT_EQ(Shown(tip), "Tap anywhere to close") << "a script's clicks are touches";
    Use(InputDevice::Keyboard);
    EXPECT_EQ(Shown(tip), "Press Esc to close");
    Use(InputDevice::Controller);
    // Only the words are in the text; the button itself is drawn as the glyph checked next.
    EXPECT_EQ(Shown(tip), "to close");
    EXPECT_TRUE(GlyphShown(tip)) << "after the B button's glyph";
    Use(InputDevice::Mouse);
    EXPECT_EQ(Shown(tip), "Click anywhere to close");
    // Going from the controller to the mouse must also take the glyph away, not just change the
    // words.
    EXPECT_FALSE(GlyphShown(tip));
}

}  // namespace
}  // namespace pellora::test
