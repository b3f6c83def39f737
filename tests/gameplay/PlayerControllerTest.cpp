/*
 * Plays the main scene frame by frame and checks how taps become hops, how landings score and how
 * a run ends. A test loads the scene from a seed, waits until the character stands, injects taps
 * and steps frames until the outcome shows in the player, the game state or the spawner. Tests
 * that load repeatedly drop the engine and clear the event centre after each round, so the next
 * one starts without the old scene or its listeners.
 */
#include <gtest/gtest.h>

#include "gameplay/GameplayTestSupport.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

namespace pellora::test {
namespace {

class PlayerControllerTest : public MainSceneTest {
protected:
    // Loads the scene and waits until the character stands on the first platform.
    void LoadStanding(std::uint64_t seed = 5) {
        Load(seed);
        // Every call adds a listener, so a test that loads in a loop has to clear the event centre
        // between rounds to keep one announcement from counting twice.
        EventCenter::AddListener(EventDefine::ShowGameOverPanel, CallBack<>::FromCallable([this] {
                                     ++gameOverPanels;
                                     // Taken inside the callback, so the delay after a death can
                                     // be measured although the test steps many frames at a time.
                                     gameOverAt = Time::time();
                                 }));
        ASSERT_TRUE(FramesUntil([&] { return Standing(); }, 120));
    }
    void WaitStanding() {
        ASSERT_TRUE(FramesUntil([&] { return Standing(); }, 120));
    }
    // Hops like the bot until the platform under the feet is of a kind starting so.
    bool HopUntilOn(const std::string& kind, int maxHops) {
        // Looks before it hops, so a matching platform already underfoot costs no hop. Dying, or
        // not landing within 120 frames, gives false.
        for (int i = 0; i < maxHops; ++i) {
            const Vector3 at = Player()->LastHitGo()->transform().position();
            // The kind comes from the spawner's path record, matched to the platform by position
            // within 0.01 on both axes.
            for (const auto& e : Spawner().RecentMainPath())
                if (e.kind.rfind(kind, 0) == 0 && std::fabs(e.x - at.x) < 0.01f &&
                    std::fabs(e.y - at.y) < 0.01f)
                    return true;
            TapSide(*NextIsLeft());
            // Lets the tap be taken and the character leave the platform; otherwise Standing()
            // could still be true from before the hop and end the wait below at once.
            Frames(2);
            if (!FramesUntil([&] { return Standing() || Game().IsGameOver; }, 120) || Game().IsGameOver)
                return false;
        }
        return false;
    }

    int gameOverPanels = 0;
    double gameOverAt = -1;
};

TEST_F(PlayerControllerTest, TapBeforeTheFirstPlatformContactIsIgnored) {
    // Plain Load, not LoadStanding: the tap has to arrive while the character is still dropping.
    Load(5);
    TapSide(false);
    Frames(2);
    EXPECT_EQ(Player()->NextPlatformLeft(), Vector3::Zero()) << "still falling onto the first platform";
    EXPECT_EQ(Player()->Hops(), 0);
    EXPECT_FALSE(Game().PlayerIsMove);
    EXPECT_EQ(Spawner().PlacedPath().size(), 5u) << "no path step was asked for";
}

TEST_F(PlayerControllerTest, ScreenSplitsAtHalfTheWidthRoundedDown) {
    struct Case {
        int width;
        int x;
        bool left;
    };
    // Half of 1080 is 540 and half of 1081 rounds down to 540, so at both widths 540 is the last
    // left pixel and 541 the first right one.
    const Case cases[] = {{1080, 540, true}, {1080, 541, false}, {1081, 540, true}, {1081, 541, false}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, 1920);
        LoadStanding();
        TapNextFrame(static_cast<float>(c.x) / static_cast<float>(c.width));
        Frames(2);
        EXPECT_EQ(Player()->Hops(), 1) << c.width << "/" << c.x;
        EXPECT_EQ(Player()->isMoveLeft, c.left) << c.width << "/" << c.x;
        EXPECT_EQ(Player()->transform().localScale().x, c.left ? -1.0f : 1.0f)
            << "mirrored when hopping left";
        engine.reset();
        EventCenter::Clear();
    }
}

TEST_F(PlayerControllerTest, TapsThatMustNotHopAreIgnored) {
    LoadStanding();
    // Over an interface element.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = GameObject::Create("Button");
    button->transform().SetParent(&canvas->transform(), false);
    // Centred 270 units left of the middle and 300 wide, the button spans -420 to -120 and leaves
    // the right half uncovered.
    button->AddComponent<RectTransform>()->sizeDelta = {300, 300};
    button->transform().SetLocalPosition({-270, 0, 0});
    button->AddComponent<Image>();
    Frames();
    TapSide(true);
    Frames(3);
    EXPECT_EQ(Player()->Hops(), 0) << "a tap on a button";
    TapSide(false);
    Frames(2);
    EXPECT_EQ(Player()->Hops(), 1) << "the other half is free";
    // While the hop is under way.
    TapSide(false);
    Frames(2);
    EXPECT_EQ(Player()->Hops(), 1);
    WaitStanding();
    // While paused.
    Game().IsPause = true;
    TapSide(false);
    Frames(3);
    EXPECT_EQ(Player()->Hops(), 1);
    Game().IsPause = false;
}

TEST_F(PlayerControllerTest, FirstPlatformGivesNoPointEachLaterOneOne) {
    LoadStanding();
    EXPECT_EQ(Game().GetGameScore(), 0);
    EXPECT_TRUE(Player()->LastHitGo());
    // The hop number is also the expected score, because the platform the run starts on gave
    // nothing.
    for (int hop = 1; hop <= 12; ++hop) {
        TapSide(*NextIsLeft());
        Frames(2);
        WaitStanding();
        EXPECT_EQ(Game().GetGameScore(), hop);
    }
    Frames(30);
    EXPECT_EQ(Game().GetGameScore(), 12) << "standing on the same platform scores nothing more";
    EXPECT_TRUE(Game().PlayerIsMove);
    EXPECT_EQ(Player()->Taps().size(), 12u);
}

// A run started from the menu (the character long at rest on the first platform) scores its
// first hop at every frame length: a slow phone's 45 ms or 100 ms frames as a desktop's 1/60 s.
TEST_F(PlayerControllerTest, TheFirstHopFromTheMenuScoresAtEveryFrameLength) {
    for (double length : {1.0 / 60.0, 0.045, 0.1}) {
        SCOPED_TRACE(length);
        GameData::IsAgainGame = false;
        frameLength = length;
        Load(3);
        // The frame count is cut to a whole number: at 0.045 s it is 22 frames, or 0.99 s.
        Frames(static_cast<int>(1.0 / length));  // a second in the menu
        ASSERT_FALSE(Game().IsGameStarted);
        // Half a frame ahead of now, so the click falls due within the next step at every frame
        // length.
        InputSystem::Current().SetScript(
            ScriptedInput::Parse(fmt::format("{} click btn_Start", Time::unscaledTime() + length / 2)));
        ASSERT_TRUE(FramesUntil([&] { return Game().IsGameStarted; }, 30));
        Frames(3);
        const auto& path = Spawner().RecentMainPath();
        ASSERT_GE(path.size(), 2u);
        // The first direction is read from the spawner's path, comparing the second element's x
        // with the first's; NextIsLeft() is asked only after a landing.
        bool left = path[1].x < path[0].x;
        for (int hop = 1; hop <= 3; ++hop) {
            TapSide(left);
            Frames(2);
            ASSERT_TRUE(FramesUntil([&] { return Standing() || Game().IsGameOver; }, 200));
            ASSERT_FALSE(Game().IsGameOver) << Player()->Death();
            EXPECT_EQ(Game().GetGameScore(), hop);
            left = *NextIsLeft();
        }
        engine.reset();
        EventCenter::Clear();
    }
}

// Each way of dying ends the run once; the game-over panel is announced one second later.
TEST_F(PlayerControllerTest, EachDeathOnceThenTheGameOverPanelASecondLater) {
    struct Case {
        const char* death;
        std::function<void()> cause;
    };
    const Case cases[] = {
        {"fall", [this] { TapSide(!*NextIsLeft()); }},
        {"spike",
         [this] {
             // A failed assertion here leaves only this lambda; the test itself goes on to wait
             // for the death.
             ASSERT_TRUE(HopUntilOn("spike", 200));
             TapSide(!*NextIsLeft());  // into the fake branch
         }},
        {"outOfView",
         [this] {
             Transform& camera = Camera::main()->transform();
             camera.SetPosition(camera.position() + Vector3{0, 7, 0});
         }},
    };
    for (const Case& c : cases) {
        gameOverPanels = 0;
        // Only "spike" begins with an s, so it alone runs on seed 11.
        LoadStanding(c.death[0] == 's' ? 11 : 5);
        c.cause();
        ASSERT_TRUE(FramesUntil([&] { return Game().IsGameOver; }, 120)) << c.death;
        const double diedAt = Time::time();
        EXPECT_STREQ(Player()->Death(), c.death);
        // 55 frames of 1/60 s are 0.92 s, just short of the announcement; the 10 after them bring
        // it to 1.08 s, just past it.
        Frames(55);
        EXPECT_EQ(gameOverPanels, 0) << c.death;
        EXPECT_FALSE(Player()->GameOverShown());
        Frames(10);
        EXPECT_EQ(gameOverPanels, 1) << c.death;
        EXPECT_NEAR(gameOverAt - diedAt, 1.0, 1.0 / 30) << c.death;
        EXPECT_TRUE(Player()->GameOverShown());
        // Four more seconds, in which a second death would announce the panel again or change the
        // recorded cause.
        Frames(240);
        EXPECT_EQ(gameOverPanels, 1) << c.death << ": only one death";
        EXPECT_STREQ(Player()->Death(), c.death);
        if (std::string(c.death) == "fall") {
            EXPECT_EQ(Player()->spriteRenderer->sortingLayerName, "Default");
            EXPECT_FALSE(Player()->gameObject().GetComponent<BoxCollider2D>()->enabled());
        }
        if (std::string(c.death) == "spike") {
            EXPECT_FALSE(Player()->spriteRenderer->enabled());
            EXPECT_EQ(Pool().Count("deathEffect").active, 0) << "the effect switched itself off once played";
        }
        engine.reset();
        EventCenter::Clear();
    }
}

TEST_F(PlayerControllerTest, StandingStillAfterTheFirstHopEndsTheRun) {
    LoadStanding();
    // Platforms start falling only after a first hop, so without it the wait below would run out.
    TapSide(*NextIsLeft());
    Frames(2);
    WaitStanding();
    ASSERT_TRUE(FramesUntil([&] { return Game().IsGameOver; }, 60 * 8));
    // Either cause is accepted, since the platform may drop away or the character may leave the
    // view first.
    const std::string death = Player()->Death();
    EXPECT_TRUE(death == "fall" || death == "outOfView") << death;
}

}  // namespace
}  // namespace pellora::test
