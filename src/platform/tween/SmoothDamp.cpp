/*
 * Moves a value one step along a damped spring toward the goal; the caller keeps the velocity
 * between steps.
 */
#include "platform/tween/SmoothDamp.h"

#include <algorithm>

namespace pellora::Mathf {

float SmoothDamp(float current, float goal, float& currentVelocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x): smoothTime 0.5 and deltaTime 0.1 give omega 4, x 0.4 and e about 0.67.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - goal;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * e;
    float result = goal + (change + temp) * e;
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        // (result - goal) / dt is 0; a zero step must not make it 0/0.
        currentVelocity = deltaTime > 0 ? (result - goal) / deltaTime : 0.0f;
    }
    return result;
}

}  // namespace pellora::Mathf
