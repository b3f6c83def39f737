/*
 * Gives access to the clock state shared with the Engine, answering deltaTime with the fixed step
 * while inFixedStep is set.
 */
#include "platform/engine/Time.h"

#include <algorithm>


namespace pellora {

float Time::deltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
float Time::timeScale() { return S().timeScale; }
// A negative scale becomes 0, which stops scaled time instead of reversing it.
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }

}  // namespace pellora
