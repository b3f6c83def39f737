/*
 * Converts between world units and screen pixels for an orthographic view, and keeps the camera
 * listed in the RenderSystem while it is enabled. Both conversions take their scale from
 * pixelsPerUnit(), so each undoes the other while camera and screen stay unchanged.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderSystem.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Camera)

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    auto* system = engine->GetSystem<RenderSystem>();
    return system ? system->mainCamera() : nullptr;
}

float Camera::pixelsPerUnit() const {
    // The floor keeps the division below finite when orthographicSize is zero or negative.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    // Raises the half-height until the half-width reaches minimumHalfWidth: 8 on an 800x1600
    // screen gives 8 * 1600 / 800 = 16, hence 50 pixels per unit.
    if (Screen::width() > 0 && minimumHalfWidth > 0)
        size = std::max(size, minimumHalfWidth * static_cast<float>(Screen::height()) / static_cast<float>(Screen::width()));
    return Screen::height() / (2 * size);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 c = transform().position();
    float ppu = pixelsPerUnit();
    return {(world.x - c.x) * ppu + Screen::width() * 0.5f, (world.y - c.y) * ppu + Screen::height() * 0.5f, world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 c = transform().position();
    float ppu = pixelsPerUnit();
    return {(screen.x - Screen::width() * 0.5f) / ppu + c.x, (screen.y - Screen::height() * 0.5f) / ppu + c.y, c.z + screen.z};
}

void Camera::OnEnable() {
    if (auto* system = Engine::Current().GetSystem<RenderSystem>()) system->AddCamera(this);
}

void Camera::OnDisable() {
    if (auto* system = Engine::Current().GetSystem<RenderSystem>()) system->RemoveCamera(this);
}

}  // namespace pellora
