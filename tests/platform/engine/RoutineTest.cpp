/*
 * Checks when coroutines started by a behaviour run, wait, stop and fail. StartCoroutine runs the
 * body up to its first co_await, and later steps happen inside Frames(n), which advances the
 * engine by n frames of 1/60 second. The tests count steps or record frame numbers, then ask
 * engine->routines() what is still alive. A routine is tied to the behaviour that started it, so
 * deactivating or destroying the object ends it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

struct Host : Behaviour {
    int ticks = 0;
    bool waited = false;
    // Has no end of its own, so it leaves the scheduler when it is stopped or its owner goes away.
    // ticks is one more than the number of frames it has been resumed in.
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
    // Half of the one-second wait passes here. The 29 frames after the pause bring the scaled time
    // to 59/60 second, still short, and the last two carry it past the end.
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
    // One step at the start plus two frames while disabled make 3.
    EXPECT_EQ(h->ticks, 3) << "a disabled behaviour's routines keep running";
    h->SetEnabled(true);
    h->gameObject().SetActive(false);
    Frames(2);
    h->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(h->ticks, 3) << "deactivation stopped it; activation does not resume it";
    // The routine was removed rather than suspended, which is why reactivation finds nothing to
    // resume.
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndStopFromInsideTheRoutine) {
    Host* h = MakeHost();
    RoutineHandle counting = h->StartCoroutine(h->CountFrames());
    RoutineHandle waiting = h->StartCoroutine(h->WaitOneSecond());
    // Stopped before a frame has run, so ticks keeps the 1 from the start. The other routine of
    // the same behaviour is untouched and finishes within the 70 frames, as its wait needs about
    // 60.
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
    // One step at the start and one in the first frame; the third increment is never reached.
    EXPECT_EQ(s->steps, 2);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndWaitUntilPolls) {
    Host* h = MakeHost();
    bool flag = false;
    int after = 0;
    struct Waiter : Behaviour {
        // The pointers are copied into the coroutine, but what they point to lives in the test
        // body and must outlast the routine.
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
    // The waiter has already run to its end and the counter lost its owner, so neither is left in
    // the scheduler.
    EXPECT_EQ(engine->routines().Count(), 0u);
}

// Records the frame of the start in frames[0] and the frame of the resumption in frames[1], which
// lets tests check exact timing instead of mere completion.
struct Clock : Behaviour {
    std::vector<std::uint64_t> frames;  // the frame of each step
    Routine Wait(float seconds) {
        frames.push_back(Time::frameCount());
        co_await WaitForSeconds(seconds);
        frames.push_back(Time::frameCount());
    }
    Routine OneFrame() {
        frames.push_back(Time::frameCount());
        co_await NextFrame();
        frames.push_back(Time::frameCount());
    }
};

TEST_F(RoutineTest, AScaledWaitResumesInTheFrameThatReachesItsTime) {
    struct Case {
        float seconds;
        std::uint64_t frames;  // at 60 Hz
    };
    for (Case c : {Case{0.5f, 30}, Case{1.0f, 60}, Case{0.1f, 6}, Case{0.25f, 15}}) {
        SCOPED_TRACE(c.seconds);
        auto* clock = GameObject::Create("Clock")->AddComponent<Clock>();
        std::uint64_t start = Time::frameCount();
        clock->StartCoroutine(clock->Wait(c.seconds));
        // Two spare frames let a late resumption still be recorded, so it shows up as a wrong
        // frame number and not just as a missing entry.
        Frames(static_cast<int>(c.frames) + 2);
        ASSERT_EQ(clock->frames.size(), 2u);
        EXPECT_EQ(clock->frames[1], start + c.frames);
    }
}

TEST_F(RoutineTest, AWaitStartedAfterAPauseIsNotLateByThePause) {
    Frames(30);
    Time::SetTimeScale(0);
    Frames(120);
    Time::SetTimeScale(1);
    auto* clock = GameObject::Create("Clock")->AddComponent<Clock>();
    clock->StartCoroutine(clock->Wait(0.5f));
    Frames(30);
    // Frames are counted during the pause too: 30 + 120 gives 150 at the start. The wait then
    // takes 0.5 * 60 = 30 frames, ending at 180.
    EXPECT_EQ(clock->frames, (std::vector<std::uint64_t>{150, 180}));
}

TEST_F(RoutineTest, AOneFrameWaitNeverResumesInTheFrameThatStartedIt) {
    struct StartsInUpdate : Clock {
        void Update() override {
            // The routine records its first frame before StartCoroutine returns, so frames is no
            // longer empty at the next Update and one routine is started in total.
            if (frames.empty()) StartCoroutine(OneFrame());
        }
    };
    auto* clock = GameObject::Create("Clock")->AddComponent<StartsInUpdate>();
    Frames(3);
    EXPECT_EQ(clock->frames, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(RoutineTest, AnErrorInABodyOrAWaitConditionEndsThatRoutineOnlyAndIsCounted) {
    struct Faulty : Behaviour {
        int lateUpdates = 0;
        // Counts frames that got as far as LateUpdate, which shows that an exception in a routine
        // did not cut the frame short.
        void LateUpdate() override { ++lateUpdates; }
        Routine ThrowsInBody() {
            co_await NextFrame();
            throw std::out_of_range("body");
        }
        Routine ThrowsInCondition() {
            // The return type must be spelled out: a lambda that only throws would otherwise be
            // deduced as returning void, which is no condition.
            co_await WaitUntil([]() -> bool { throw NullReferenceError(); });
        }
        Routine ThrowsInWhile() {
            co_await WaitWhile([]() -> bool { throw std::out_of_range("while"); });
        }
        Routine StopsItselfInCondition() {
            // Returns true after stopping its own routine, so the stop has to win over a fulfilled
            // condition.
            co_await WaitUntil([this] {
                StopAllCoroutines();
                return true;
            });
            ADD_FAILURE() << "a stopped routine resumed";
        }
        Routine DestroysItsObjectAtOnce() {
            co_await NextFrame();
            // Destroys the owner while the body is still executing. The body carries on to its
            // next co_await and must not be resumed from there.
            DestroyImmediate(&gameObject());
            co_await NextFrame();
            ADD_FAILURE() << "a routine of a destroyed behaviour resumed";
        }
    };
    Host* h = MakeHost();
    h->StartCoroutine(h->CountFrames());
    auto* f = GameObject::Create("F")->AddComponent<Faulty>();
    f->StartCoroutine(f->ThrowsInBody());
    f->StartCoroutine(f->ThrowsInCondition());
    f->StartCoroutine(f->ThrowsInWhile());
    ASSERT_NO_THROW(Frames(3));
    EXPECT_EQ(engine->errorCount(), 3u) << "each fails once, then is gone";
    EXPECT_EQ(f->lateUpdates, 3) << "the rest of the frame ran";
    EXPECT_EQ(h->ticks, 4) << "other routines go on";
    // The one left is the host's endless counter, at 1 + 3 = 4 ticks.
    EXPECT_EQ(engine->routines().Count(), 1u);

    f->StartCoroutine(f->StopsItselfInCondition());
    f->StartCoroutine(f->DestroysItsObjectAtOnce());
    ASSERT_NO_THROW(Frames(2));
    EXPECT_EQ(engine->routines().Count(), 1u);
    // Stopping or destroying oneself is no error, so the count stays at the three exceptions from
    // before.
    EXPECT_EQ(engine->errorCount(), 3u);
}

}  // namespace
}  // namespace pellora::test
