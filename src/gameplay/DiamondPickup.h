#pragma once
// On the diamond template: twinkles, and switches itself off (back to the pool) once the camera has
// left it far below, so diamonds that were passed by do not pile up during a long run.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace pellora {

class DiamondPickup : public Behaviour {
public:
    // The same line below the camera at which platforms are switched off.
    static constexpr float kHideBelowCamera = -6.0f;

    Handle<GameObject> sparkle;  // optional child that pulses
    float twinkleSpeed = 5;

    void OnEnable() override;
    void Update() override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("sparkle", &DiamondPickup::sparkle);
        d.Field("twinkleSpeed", &DiamondPickup::twinkleSpeed);
    }

private:
    float phase = 0;
};

}  // namespace pellora
