// The interface and the character share the pointer: a click on a button that starts or resumes
// play is never also a hop, and a pointer resting on a button holds off only taps, never a death.
// Clicks are fed through SDL's event queue, press and release in one frame, as a quick mouse click
// or a touchpad tap arrives.
#include <functional>
#include <string>

#include "gameplay/GameplayTestSupport.h"
#include "platform/widgets/ClickTarget.h"
#include "platform/widgets/EventSystem.h"
#include "support/SdlMouse.h"

namespace pellora::test {
namespace {

class InterfacePressTest : public MainSceneTest {
protected:
    // Waits until the button can be clicked and its panel has settled, then clicks its centre with
    // press and release in one frame.
    void QuickClick(const std::string& name) {
        std::string why;
        ASSERT_TRUE(FramesUntil([&] { return ClickTarget::Find(name, why).has_value(); }, 120))
            << name << ": " << why;
        Frames(30);
        const auto at = ClickTarget::Find(name, why);
        ASSERT_TRUE(at) << name << ": " << why;
        PushQuickClick(*at);
        Frames(1);
    }
    // On the first platform, still: a tap would be taken now (on the menu the character has not
    // looked for the platform under its feet yet, so Standing() cannot tell).
    bool Landed() const {
        const PlayerController* p = Player();
        return p && !p->IsJumping() && !(p->NextPlatformLeft() == Vector3::Zero()) &&
               std::fabs(p->my_Body->velocity().y) < 0.01f;
    }
    void Hop() {
        TapSide(*NextIsLeft());
        Frames(2);
    }

    SdlEventQueue events;
};

TEST_F(InterfacePressTest, AQuickClickOnAButtonThatStartsOrResumesPlayIsNoHop) {
    struct Case {
        const char* button;
        bool again;  // the run starts at once, as after a restart
        std::function<void()> before;
    };
    const Case cases[] = {
        {"btn_Start", false, nullptr},
        {"btn_Start", false,
         [this] {
             QuickClick("btn_Shop");
             QuickClick("btn_Select");  // back to the menu, the shop's button hidden under the press
         }},
        {"btn_Play", true, [this] { QuickClick("btn_Pause"); }},
        {"btn_Restart", true,
         [this] {
             ASSERT_TRUE(FramesUntil([&] { return Standing(); }, 120));
             Hop();  // then standing still until the platform falls
             ASSERT_TRUE(FramesUntil([&] { return Player()->GameOverShown(); }, 60 * 10));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameData::IsAgainGame = c.again;
        Load(7);
        ASSERT_TRUE(FramesUntil([&] { return Landed(); }, 120));
        if (c.before) c.before();
        if (HasFatalFailure()) return;
        QuickClick(c.button);
        EXPECT_FALSE(EventSystem::PressBeganOutsideInterface()) << "the click was the interface's";
        EXPECT_EQ(Player() ? Player()->Hops() : 0, 0) << "the click hopped too";
        ASSERT_TRUE(FramesUntil([&] { return Landed(); }, 120));
        Frames(30);
        EXPECT_TRUE(Game().IsGameStarted);
        EXPECT_FALSE(Game().IsPause);
        EXPECT_FALSE(Game().IsGameOver);
        EXPECT_EQ(Player()->Hops(), 0);
        EXPECT_FALSE(Game().PlayerIsMove) << "the run is ready and waits for the first tap";
        // The first press outside the interface is a hop.
        TapSide(false);
        Frames(2);
        EXPECT_EQ(Player()->Hops(), 1);
        engine.reset();
        EventCenter::Clear();
    }
}

// After pause and play the pointer rests where the play button was, on the pause button: the run
// still ends when the platform under the character falls.
TEST_F(InterfacePressTest, APointerRestingOnTheInterfaceHoldsOffNoDeath) {
    GameData::IsAgainGame = true;
    Load(1);
    ASSERT_TRUE(FramesUntil([&] { return Standing(); }, 120));
    Hop();
    ASSERT_TRUE(FramesUntil([&] { return Standing(); }, 120));
    const double start = Time::unscaledTime();
    InputSystem::Current().SetScript(ScriptedInput::Parse(
        fmt::format("{} click btn_Pause\n{} click btn_Play\n", start + 0.1, start + 0.5), "test script"));
    ASSERT_TRUE(FramesUntil([&] { return Game().IsGameOver; }, 60 * 10))
        << "player y " << Player()->transform().position().y;
    EXPECT_EQ(InputSystem::Current().script()->errorCount(), 0);
    EXPECT_TRUE(InputSystem::Current().script()->finished());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject()) << "the pointer still rests on the pause button";
    const std::string death = Player()->Death();
    EXPECT_TRUE(death == "fall" || death == "outOfView") << death;
    ASSERT_TRUE(FramesUntil([&] { return Player()->GameOverShown(); }, 90));
}

}  // namespace
}  // namespace pellora::test
