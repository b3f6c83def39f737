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
    static double time();              // the frame clock: scaled seconds since start-up
    static double unscaledTime();
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();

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
    static State& S();
};

}  // namespace pellora
