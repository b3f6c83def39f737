// Desktop keys and touches press the primary pointer as a mouse click does.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "support/EngineFixture.h"

namespace pellora {
namespace {

class PointerTapSourcesTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 1080 by 1920 gives the expected numbers below: the halves' centres lie at x = 1080 / 4 =
        // 270 and 3 * 1080 / 4 = 810, and mid-height is 960.
        Screen::SetSize(1080, 1920);
    }
    static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        InputSystem::HandleEvent(e);
    }
    // Finger positions are fractions of the screen with y counted from the top, so (0.25, 0.75)
    // ends up at x = 270 and y = (1 - 0.75) * 1920 = 480.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        InputSystem::HandleEvent(e);
    }
    // Ends the one-frame down and up flags while held buttons stay held. Without it the press of
    // one step would still read as "down" in the next.
    static void NextFrame() { InputState::Get().BeginFrame(); }
};

TEST_F(PointerTapSourcesTest, ArrowsAndADTapTheirHalfOfTheScreen) {
    struct Case {
        SDL_Keycode key;
        float x;
    };
    for (Case c : {Case{SDLK_LEFT, 270}, Case{SDLK_a, 270}, Case{SDLK_RIGHT, 810}, Case{SDLK_d, 810}}) {
        NextFrame();
        Key(SDL_KEYDOWN, c.key);
        EXPECT_TRUE(Input::GetMouseButtonDown(0)) << c.key;
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        EXPECT_EQ(Input::mousePosition(), (Vector2{c.x, 960}));
        NextFrame();
        Key(SDL_KEYDOWN, c.key, true);  // auto-repeat presses nothing again
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
        Key(SDL_KEYUP, c.key);
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
    // Other keys leave the pointer alone; a second tap key while one holds it does too.
    NextFrame();
    Key(SDL_KEYDOWN, SDLK_SPACE);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Key(SDL_KEYDOWN, SDLK_LEFT);
    // D alone would put the pointer at 810, so an x still at 270 shows that the left key kept it.
    Key(SDL_KEYDOWN, SDLK_d);
    EXPECT_EQ(Input::mousePosition().x, 270);
    NextFrame();
    // Releasing a key that does not hold the pointer must not lift it; only the left key's release
    // does.
    Key(SDL_KEYUP, SDLK_d);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Key(SDL_KEYUP, SDLK_LEFT);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(PointerTapSourcesTest, TheFirstFingerIsThePointerAndSdlsMouseCopiesDoNotCountTwice) {
    NextFrame();
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{270, 480}));  // y from the bottom
    // SDL's mouse copy of the touch, at a rounded place, changes nothing.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it makes from touches with this id. Taken as a real click, this one
    // would move the pointer to (1, 1919).
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.x = 1;
    copy.button.y = 1;
    InputSystem::HandleEvent(copy);
    EXPECT_EQ(Input::mousePosition(), (Vector2{270, 480}));
    NextFrame();
    Finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);  // a second finger is only a touch
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 2);
    // Finger 8 never held the pointer, so lifting it leaves the button down under finger 7.
    Finger(SDL_FINGERUP, 8, 0.75f, 0.5f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    NextFrame();
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    EXPECT_EQ(Input::mousePosition(), (Vector2{540, 960}));
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// A window drawn at the display's pixel density (the browser's canvas at devicePixelRatio 2.625
// or 3) gets the mouse in points: the pointer lands on the same pixel of the drawing as at 1,
// and a finger (given as a fraction of the window) too.
TEST_F(PointerTapSourcesTest, MousePointsBecomePixelsAtEveryDensity) {
    for (float density : {1.0f, 2.625f, 3.0f}) {
        SCOPED_TRACE(density);
        Screen::SetSize(static_cast<int>(360 * density), static_cast<int>(800 * density));
        Screen::SetPixelsPerPoint(density);
        NextFrame();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 300;  // points from the top left
        e.button.y = 40;
        InputSystem::HandleEvent(e);
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_NEAR(Input::mousePosition().x, 300 * density, 1e-3);
        EXPECT_NEAR(Input::mousePosition().y, (800 - 40) * density, 1e-3);
        e.type = SDL_MOUSEBUTTONUP;
        InputSystem::HandleEvent(e);
        NextFrame();
        Finger(SDL_FINGERDOWN, 7, 300 / 360.0f, 40 / 800.0f);
        EXPECT_NEAR(Input::mousePosition().x, 300 * density, 1e-2);
        EXPECT_NEAR(Input::mousePosition().y, (800 - 40) * density, 1e-2);
        Finger(SDL_FINGERUP, 7, 300 / 360.0f, 40 / 800.0f);
    }
    Screen::SetPixelsPerPoint(1);
}

}  // namespace
}  // namespace pellora
