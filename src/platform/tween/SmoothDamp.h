#pragma once
// Critically damped smoothing of a float toward a goal (the camera's follow).
#include "platform/engine/Math.h"

namespace pellora::Mathf {

// One step from current toward goal. currentVelocity is read and updated (also when the caller
// does not use the result). smoothTime is the rough time to reach the goal (at least 0.0001);
// there is no speed limit. The result never passes the goal: where it would, it is the goal and
// the velocity becomes 0. A step of no time changes nothing.
float SmoothDamp(float current, float goal, float& currentVelocity, float smoothTime, float deltaTime);

}  // namespace pellora::Mathf
