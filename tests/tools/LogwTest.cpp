/*
 * Checks the on-screen log Logw and the frame timer Timew in a headless engine. A line passed to
 * Logw::Log goes to the platform log and the history, and also into the overlay text once an
 * overlay has been enabled. That state is static and outlives the component, so the fixture resets
 * it around each test. Time is driven by explicit engine steps, which makes the frame rates
 * predictable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/widgets/ImmediateGui.h"
#include "tools/Logw.h"

namespace pellora {
namespace {

// Collects what reaches the platform log in platformLog. The sink captures this fixture, so
// TearDown removes it before the engine goes down and the fixture is destroyed.
class LogwTest : public test::HeadlessRenderTest {
protected:
    LogwTest() : HeadlessRenderTest("widgets", 540, 960) {}
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        // Clears overlay text, history and secrets that an earlier test in the same process may
        // have left.
        Logw::ResetStatics();
        Debug::SetSink(
            [this](const std::string&, const std::string& message) { platformLog.push_back(message); });
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Logw::ResetStatics();
        HeadlessRenderTest::TearDown();
    }
    Logw* MakeOverlay() { return GameObject::Create("Logw")->AddComponent<Logw>(); }
    std::vector<std::string> platformLog;
};

TEST_F(LogwTest, WithoutAnOverlayOnlyThePlatformLogGetsTheText) {
    Logw::Log("InitSdk");
    EXPECT_EQ(platformLog, std::vector<std::string>{"InitSdk"});
    EXPECT_EQ(Logw::logstr(), "");
    EXPECT_EQ(Logw::History(), std::vector<std::string>{"InitSdk"});
    EXPECT_FALSE(Logw::isEnable());
    // The text area spans the screen as it was at first use.
    EXPECT_EQ(Logw::rect().width, static_cast<float>(Screen::width()));
    EXPECT_EQ(Logw::rect().height, static_cast<float>(Screen::height()));
    // The clear button occupies the top 100 units, so the text begins right below it.
    EXPECT_EQ(Logw::rect().y, 100);
}

TEST_F(LogwTest, AnEnabledOverlayCollectsEveryLaterLineEvenAfterItIsGone) {
    Logw::Log("before");
    auto* overlay = MakeOverlay();
    // The overlay gets a frame to become enabled before anything is logged. The line logged
    // earlier is not added afterwards; it appears only in the history.
    Frames(1);
    Logw::Log("a");
    Logw::Log("b");
    // A newline goes in front of each line, not behind it, so the text starts with one.
    EXPECT_EQ(Logw::logstr(), "\na\nb");
    EXPECT_EQ(overlay->gUIStyle.fontSize, 40);
    Destroy(&overlay->gameObject());
    Frames(1);
    Logw::Log("c");
    EXPECT_EQ(Logw::logstr(), "\na\nb\nc");
    EXPECT_EQ(Logw::History(), (std::vector<std::string>{"before", "a", "b", "c"}));
}

TEST_F(LogwTest, RegisteredSecretsNeverReachAnyOutput) {
    MakeOverlay();
    Frames(1);
    Logw::AddSecret("");  // ignored: it would match everywhere
    Logw::AddSecret("tok-9f2c");
    // The secret occurs alone and twice back to back, so replacing just the first match would be
    // noticed.
    Logw::Log("login ok {\"token\":\"tok-9f2c\",\"again\":\"tok-9f2ctok-9f2c\"}");
    // The second check guards against hiding a secret by dropping the whole line.
    for (const auto& text : {platformLog.back(), Logw::logstr(), Logw::History().back()}) {
        EXPECT_EQ(text.find("tok-9f2c"), std::string::npos) << text;
        EXPECT_NE(text.find("login ok"), std::string::npos) << text;
    }
}

TEST_F(LogwTest, ClearLogEmptiesTheTextWhileTheReadoutKeepsUpdating) {
    auto* overlay = MakeOverlay();
    auto* gui = engine->GetSystem<OverlaySystem>();
    gui->SetPointer({100, 50}, false);
    Frames(2);
    Logw::Log("InitSdk");
    ASSERT_FALSE(Logw::logstr().empty());
    // A click needs the press and the release to be seen in separate frames, hence a step after
    // each.
    gui->SetPointer({100, 50}, true);  // inside rect_btn (0, 0, 200, 100)
    Frames(1);
    gui->SetPointer({100, 50}, false);
    Frames(1);
    EXPECT_EQ(Logw::logstr(), "");
    float before = overlay->m_LastUpdateShowTime;
    Frames(1);
    EXPECT_GT(overlay->m_LastUpdateShowTime, before);
}

TEST_F(LogwTest, FrameRateSamplesFollowTheRealFrameTime) {
    auto* overlay = MakeOverlay();
    // Each frame lasts about 0.033 s, longer than the 0.01 s sampling interval, so one frame makes
    // a sample: 1 / 0.0333 = 30.
    for (int i = 0; i < 30; ++i) engine->Step(1.0 / 30.0);
    EXPECT_NEAR(overlay->m_FPS, 30.0f, 0.01f);
    EXPECT_EQ(overlay->m_FrameUpdate, 0);  // frames longer than 0.01 s: a sample every frame
    std::string text = overlay->FpsText();
    ASSERT_EQ(text.rfind("FPS: ", 0), 0u) << text;
    // Position 5 is the first character after the prefix "FPS: ".
    EXPECT_NEAR(std::stof(text.substr(5)), 30.0f, 0.01f) << text;
    // Faster than 100 frames per second, frames are counted until 0.01 s has passed.
    for (int i = 0; i < 40; ++i) engine->Step(1.0 / 200.0);
    EXPECT_NEAR(overlay->m_FPS, 200.0f, 1.0f);
    // Real time keeps running at time scale 0.
    Time::SetTimeScale(0);
    // The rate was near 200 before, so it can only read 30 again if sampling went on while scaled
    // time stood still.
    for (int i = 0; i < 10; ++i) engine->Step(1.0 / 30.0);
    // The time scale is global and has to be put back for later tests.
    Time::SetTimeScale(1);
    EXPECT_NEAR(overlay->m_FPS, 30.0f, 0.01f);
}

TEST_F(LogwTest, TimewPublishesTheRealTimeBetweenFrames) {
    auto* timew = GameObject::Create("Timew")->AddComponent<Timew>();
    Frames(3);
    // The second argument is the real duration. It differs from the 1/60 s game step, so the check
    // below shows which clock is used.
    engine->Step(1.0 / 60.0, 0.25);  // a long real frame
    EXPECT_NEAR(Timew::DeltaTime, 0.25f, 1e-4f);
    // lastTime must hold the current real time, because the next difference is measured from it.
    EXPECT_NEAR(timew->lastTime, static_cast<float>(Time::realtimeSinceStartup()), 1e-5f);
}

}  // namespace
}  // namespace pellora
