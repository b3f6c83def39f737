#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/Routine.h"

namespace pellora {

Time::State& Time::S() {
    static State state;
    return state;
}

float Time::deltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
float Time::timeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
double Time::time() { return S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
double Time::realtimeSinceStartup() { return S().realtime; }
std::uint64_t Time::frameCount() { return S().frameCount; }

double RoutineScaledClock() { return Time::time(); }
double RoutineRealClock() { return Time::realtimeSinceStartup(); }
std::uint64_t RoutineFrame() { return Time::frameCount(); }

}  // namespace pellora
