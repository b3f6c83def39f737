/*
 * Each enable restarts the twinkle, and each frame either deactivates the diamond for being too
 * far below the main camera or scales the sparkle from the running phase.
 */
#include "gameplay/DiamondPickup.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace pellora {

void DiamondPickup::OnEnable() {
    phase = 0;
}

void DiamondPickup::Update() {
    const Camera* camera = Camera::main();
    if (camera && transform().position().y - camera->transform().position().y < kHideBelowCamera) {
        gameObject().SetActive(false);
        return;
    }
    phase += Time::deltaTime() * twinkleSpeed;
    if (GameObject* s = sparkle.Get()) {
        // The absolute sine keeps the scale between 0.35 and 1.
        const float k = 0.35f + 0.65f * std::fabs(std::sin(phase));
        s->transform().SetLocalScale({k, k, 1});
    }
}

PELLORA_REGISTER_COMPONENT(DiamondPickup)

}  // namespace pellora
