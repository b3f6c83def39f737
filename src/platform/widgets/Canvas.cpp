/*
 * Computes the canvas scale from the current screen size, and lists the canvas with CanvasSystem
 * while it is enabled.
 */
#include "platform/widgets/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/widgets/CanvasSystem.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Canvas)

float Canvas::scaleFactor() const {
    float rw = referenceResolution.x > 0 ? Screen::width() / referenceResolution.x : 1;
    float rh = referenceResolution.y > 0 ? Screen::height() / referenceResolution.y : 1;
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(rw, rh);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Averaging the logarithms makes opposite ratios cancel: 2 and 0.5 with m 0.5 give 1, where a
    // plain average would give 1.25.
    return std::pow(2.0f, std::log2(rw) * (1 - m) + std::log2(rh) * m);
}

void Canvas::OnEnable() {
    if (auto* s = Engine::Current().GetSystem<CanvasSystem>()) s->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* s = Engine::Current().GetSystem<CanvasSystem>()) s->RemoveCanvas(this);
}

}  // namespace pellora
