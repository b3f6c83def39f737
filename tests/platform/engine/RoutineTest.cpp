#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

struct Host : Behaviour {
    int ticks = 0;
    bool waited = false;
    Routine CountFrames() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine WaitOneSecond() {
        co_await WaitForSeconds(1.0f);
        waited = true;
    }
};

class RoutineTest : public EngineTest {
protected:
    Host* MakeHost() { return GameObject::Create("Host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenOncePerFrame) {
    Host* h = MakeHost();
    h->StartCoroutine(h->CountFrames());
    EXPECT_EQ(h->ticks, 1);
    Frames(3);
    EXPECT_EQ(h->ticks, 4);
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTimeAndStandsStillAtTimeScaleZero) {
    Host* h = MakeHost();
    h->StartCoroutine(h->WaitOneSecond());
    Frames(30);
    Time::SetTimeScale(0);
    Frames(600);
    EXPECT_FALSE(h->waited) << "ten real seconds at time scale 0 do not advance the wait";
    Time::SetTimeScale(1);
    Frames(29);
    EXPECT_FALSE(h->waited);
    Frames(2);
    EXPECT_TRUE(h->waited);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodButDisablingTheBehaviourDoesNot) {
    Host* h = MakeHost();
    h->StartCoroutine(h->CountFrames());
    h->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(h->ticks, 3) << "a disabled behaviour's routines keep running";
    h->SetEnabled(true);
    h->gameObject().SetActive(false);
    Frames(2);
    h->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(h->ticks, 3) << "deactivation stopped it; activation does not resume it";
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndStopFromInsideTheRoutine) {
    Host* h = MakeHost();
    RoutineHandle counting = h->StartCoroutine(h->CountFrames());
    RoutineHandle waiting = h->StartCoroutine(h->WaitOneSecond());
    h->StopCoroutine(counting);
    Frames(70);
    EXPECT_EQ(h->ticks, 1);
    EXPECT_TRUE(h->waited);
    EXPECT_FALSE(engine->routines().IsRunning(waiting));

    struct SelfStopper : Behaviour {
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame();
            ++steps;
            StopAllCoroutines();  // destroys this very routine once it suspends
            co_await NextFrame();
            ++steps;
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Frames(5);
    EXPECT_EQ(s->steps, 2);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndWaitUntilPolls) {
    Host* h = MakeHost();
    bool flag = false;
    int after = 0;
    struct Waiter : Behaviour {
        Routine Run(bool* f, int* out) {
            co_await WaitUntil([f] { return *f; });
            ++*out;
        }
    };
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Run(&flag, &after));
    Frames(3);
    EXPECT_EQ(after, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(after, 1);

    h->StartCoroutine(h->CountFrames());
    Destroy(&h->gameObject());
    Frames(2);
    EXPECT_EQ(engine->routines().Count(), 0u);
}

}  // namespace
}  // namespace pellora::test
