#pragma once
// Game time as the frame loop advances it. Scaled time is real time times the time scale; at time
// scale 0, physics, routines and tweens stand still.
#include <cstdint>

namespace pellora {

class Time {
public:
    static float deltaTime();          // scaled; inside FixedUpdate it is fixedDeltaTime
    static float unscaledDeltaTime();
    static float fixedDeltaTime();     // 0.02 s
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time() { return s_State.time; }  // the frame clock: scaled seconds since start-up
    static double unscaledTime() { return s_State.unscaledTime; }
    static double realtimeSinceStartup() { return s_State.realtime; }
    static std::uint64_t frameCount() { return s_State.frameCount; }

private:
    friend class Engine;
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        double time = 0;
        double unscaledTime = 0;
        double realtime = 0;
        std::uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& S() { return s_State; }
    static State s_State;
};

inline Time::State Time::s_State{};

}  // namespace pellora
