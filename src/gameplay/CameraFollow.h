#pragma once
// On the main camera: finds the player once it exists, keeps the offset it had then, and follows it
// smoothly, upwards only (sideways only in steps in which it also rises).
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pellora {

class CameraFollow : public Behaviour {
public:
    static constexpr float kSmoothTime = 0.05f;

    Handle<GameObject> target;  // the player character (its transform)
    Vector3 offset;
    Vector2 velocity;

    void Update() override;
    void FixedUpdate() override;
};

}  // namespace pellora
