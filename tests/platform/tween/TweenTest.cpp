// Tweens through the frame loop: easing at chosen times, exact ends with one callback, side by
// side on one target, frozen at time scale 0, dropped with their target.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace pellora {
namespace {

class TweenTest : public test::EngineTest {
protected:
    TweenTest() : EngineTest("play") {}
    // Steps of 0.05 s: exact in binary fractions would be nicer, but frames are what the game uses.
    void Step(double dt) { engine->Step(dt); }
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndOutQuadIsTheDefaultShape) {
    // OutBack belongs here too: whatever a curve does in between, a tween relies on it to start at
    // 0 and end at 1.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << static_cast<int>(e);
    }
    // OutQuad is 1 - (1 - t)^2, so t = 0.25 gives 1 - 0.5625 = 0.4375. The first half of InOutQuad
    // is 2t^2, which gives 0.125 at the same time.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.25f), 0.4375f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
}

TEST_F(TweenTest, ValuesFollowOutQuadAndEndExactlyOnTargetWithOneCallback) {
    GameObject* go = GameObject::Create("Hopper");
    go->transform().SetPosition(Vector3{1, 2, 3});
    int xDone = 0, yDone = 0;
    Tween::MoveX(go->transform(), 3, 0.2f).OnComplete([&] { ++xDone; });
    Tween::MoveY(go->transform(), 2.8f, 0.1f).OnComplete([&] { ++yDone; });
    Step(0.05);  // x: t = 0.25 -> 0.4375; y: t = 0.5 -> 0.75
    EXPECT_NEAR(go->transform().position().x, 1 + 2 * 0.4375f, 1e-5f);
    EXPECT_NEAR(go->transform().position().y, 2 + 0.8f * 0.75f, 1e-5f);
    EXPECT_EQ(go->transform().position().z, 3);
    Step(0.05);  // y is done, x at t = 0.5 -> 0.75
    EXPECT_EQ(go->transform().position().y, 2.8f);
    EXPECT_NEAR(go->transform().position().x, 1 + 2 * 0.75f, 1e-5f);
    EXPECT_EQ(yDone, 1);
    EXPECT_EQ(xDone, 0);
    // The x tween has run 0.17 of its 0.2 s after this step and would be at 0.24 s after the next,
    // so no frame lands on its end and the overshoot has to be clamped.
    Step(0.07);
    Step(0.07);  // past the end: exactly on target
    EXPECT_EQ(go->transform().position().x, 3.0f);
    EXPECT_EQ(go->transform().position().y, 2.8f);
    // One more frame after both have ended shows that neither callback runs again.
    Step(0.1);
    EXPECT_EQ(xDone, 1);
    EXPECT_EQ(yDone, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, LocalMovesScaleAndGenericFloatsRunSideBySideAndANewTweenDoesNotStopAnOld) {
    GameObject* parent = GameObject::Create("Canvas");
    parent->transform().SetPosition(Vector3{10, 0, 0});
    GameObject* child = GameObject::Create("Banner");
    // The local position is set afterwards, so x stays 0 under a parent at 10. The world x of 10
    // at the end shows that moving local y left x alone.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, -70, 0});
    child->transform().SetLocalScale({0, 0, 0});
    float alpha = 0;
    Tween::LocalMoveY(child->transform(), 0, 0.3f).SetEase(Ease::Linear);
    Tween::Scale(child->transform(), Vector3::One(), 0.3f).SetEase(Ease::Linear);
    // Fade reaches its value through the getter and setter, while child is the object it is tied
    // to. Half of 0.1 s takes alpha from 0 to 0.2.
    Tween::Fade(
        child, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.4f, 0.1f)
        .SetEase(Ease::Linear);
    Step(0.05);
    EXPECT_NEAR(alpha, 0.2f, 1e-6f);
    // A second glide on the same axis starts from where the first one is; both keep running.
    Tween::LocalMoveY(child->transform(), 70, 0.3f).SetEase(Ease::Linear);
    EXPECT_EQ(Tween::ActiveCount(), 4);
    // At 0.15 s in all, the fade is over and leaves three tweens, and the scale is halfway through
    // its 0.3 s.
    Step(0.1);
    EXPECT_EQ(alpha, 0.4f);
    EXPECT_NEAR(child->transform().localScale().x, 0.5f, 1e-5f);
    EXPECT_EQ(Tween::ActiveCount(), 3);
    // The first glide ends at 0.3 s and writes 0; the second started 0.05 s later, so it outlives
    // the first and leaves 70.
    for (int i = 0; i < 10; ++i) Step(0.05);
    EXPECT_EQ(child->transform().localPosition().y, 70.0f);  // the later tween wrote last
    EXPECT_EQ(child->transform().position().x, 10.0f);
    EXPECT_EQ(child->transform().localScale(), Vector3::One());
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndDestroyedTargetsDropThemSilently) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    int calls = 0;
    Tween::MoveX(a->transform(), 1, 0.2f).OnComplete([&] { ++calls; });
    Tween::MoveX(b->transform(), 1, 0.2f).OnComplete([&] { ++calls; });
    Step(0.05);
    float x = a->transform().position().x;
    Time::SetTimeScale(0);
    // These frames add up to 1 s, five times the tween's length, so a tween that ignored the time
    // scale would have finished.
    for (int i = 0; i < 20; ++i) Step(0.05);
    EXPECT_EQ(a->transform().position().x, x);
    Time::SetTimeScale(1);
    // b goes while its tween is a quarter done. The six steps that follow cover the remaining 0.15
    // s of a's tween, so the single call counted is a's.
    Destroy(b);
    Step(0.05);
    for (int i = 0; i < 5; ++i) Step(0.05);
    EXPECT_EQ(a->transform().position().x, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayStartTweensAndKillStopsOrCompletes) {
    GameObject* go = GameObject::Create("Hint");
    int done = 0;
    // The new tween is started from inside the frame that completes the old one, on the same
    // target and axis. done counts the inner tween alone.
    Tween::LocalMoveY(go->transform(), 10, 0.1f).OnComplete([&] {
        Tween::LocalMoveY(go->transform(), 20, 0.1f).OnComplete([&] { ++done; });
    });
    Step(0.1);
    // Still exactly 10: the chained tween takes no share of the frame that created it.
    EXPECT_EQ(go->transform().localPosition().y, 10.0f);
    Step(0.05);  // the chained tween starts its run in this frame
    EXPECT_GT(go->transform().localPosition().y, 10.0f);
    Step(0.05);
    EXPECT_EQ(go->transform().localPosition().y, 20.0f);
    EXPECT_EQ(done, 1);

    Tweener t = Tween::MoveX(go->transform(), 5, 1).OnComplete([&] { ++done; });
    Step(0.1);
    // Kill through the handle leaves the value where it is and skips the callback. The full second
    // stepped afterwards would have finished the tween had it survived.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    float x = go->transform().position().x;
    Step(1);
    EXPECT_EQ(go->transform().position().x, x);
    EXPECT_EQ(done, 1);
    Tween::MoveX(go->transform(), 5, 1).OnComplete([&] { ++done; });
    // Killing by target with true jumps to the end value and runs the callback at once, without a
    // frame. The result of 1 counts this tween alone, as the earlier ones are already gone.
    EXPECT_EQ(Tween::Kill(go->transform(), true), 1);
    EXPECT_EQ(go->transform().position().x, 5.0f);
    EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace pellora
