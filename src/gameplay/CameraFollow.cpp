/*
 * Update looks for the player each frame until it holds one and stores player minus camera as the
 * offset; FixedUpdate eases the camera towards player minus that offset and does nothing while
 * there is no target.
 */
#include "gameplay/CameraFollow.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/tween/SmoothDamp.h"

namespace pellora {

void CameraFollow::Update() {
    if (target) return;
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        target = player;
        // With the player at y -1.8 and the camera at 0 the offset is -1.8, so the first goal is 0
        // again and following starts without a jump.
        offset = player->transform().position() - transform().position();
    }
}

void CameraFollow::FixedUpdate() {
    GameObject* player = target.Get();
    if (!player) return;
    const Vector3 goal = player->transform().position();
    const Vector3 current = transform().position();
    const float dt = Time::deltaTime();
    const float x = Mathf::SmoothDamp(current.x, goal.x - offset.x, velocity.x, kSmoothTime, dt);
    const float y = Mathf::SmoothDamp(current.y, goal.y - offset.y, velocity.y, kSmoothTime, dt);
    if (y > current.y) transform().SetPosition({x, y, current.z});
}

PELLORA_REGISTER_COMPONENT(CameraFollow)

}  // namespace pellora
