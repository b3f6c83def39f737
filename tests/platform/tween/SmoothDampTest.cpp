// Smooth-damp: step-by-step values of the critically damped formula, and it never passes its goal.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/tween/SmoothDamp.h"

namespace pellora {
namespace {

TEST(SmoothDampTest, StepsMatchTheFormula) {
    struct Step {
        float current, velocity;
    };
    // Worked out by hand from the formula (in double precision), from rest and while moving away.
    struct Run {
        float start, goal, velocity, smoothTime;
        Step steps[3];
    };
    const Run runs[] = {
        {0, 1, 0, 0.05f, {{0.1919264f, 14.365752f}, {0.4760014f, 12.898427f}, {0.6923803f, 8.685731f}}},
        {5, 2, -3, 0.3f, {{4.9236088f, -4.6100817f}, {4.8196383f, -5.7720857f}, {4.6961524f, -6.5727098f}}},
    };
    for (const Run& r : runs) {
        float current = r.start, velocity = r.velocity;
        for (const Step& s : r.steps) {
            current = Mathf::SmoothDamp(current, r.goal, velocity, r.smoothTime, 0.02f);
            EXPECT_NEAR(current, s.current, 2e-5f);
            EXPECT_NEAR(velocity, s.velocity, 2e-4f);
        }
    }
}

TEST(SmoothDampTest, NeverPassesTheGoalAndStopsThere) {
    Random::InitState(7);
    for (int run = 0; run < 200; ++run) {
        float current = static_cast<float>(Random::Range(-100, 100)) / 10;
        float goal = static_cast<float>(Random::Range(-100, 100)) / 10;
        float velocity = static_cast<float>(Random::Range(-500, 500)) / 10;  // even flung the wrong way
        float dt = static_cast<float>(Random::Range(1, 50)) / 1000;
        bool above = current > goal;
        for (int i = 0; i * dt < 2; ++i) {  // two seconds: forty smoothing times
            float before = current;
            current = Mathf::SmoothDamp(current, goal, velocity, 0.05f, dt);
            if (above && before > goal) {
                ASSERT_GE(current, goal) << run;
            }
            if (!above && before < goal) {
                ASSERT_LE(current, goal) << run;
            }
            ASSERT_TRUE(std::isfinite(velocity));
        }
        EXPECT_NEAR(current, goal, 1e-3f) << run;
    }
    // Reaching the goal sets it exactly, with no velocity left; a zero step changes nothing.
    float v = 100;
    EXPECT_EQ(Mathf::SmoothDamp(0.9f, 1, v, 0.05f, 0.02f), 1.0f);
    EXPECT_EQ(v, 0.0f);
    v = 0;
    EXPECT_EQ(Mathf::SmoothDamp(1, 1, v, 0.05f, 0), 1.0f);
    EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace pellora
