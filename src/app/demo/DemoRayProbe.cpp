/*
 * Turns layer names into a mask, casts the ray and compares the object found with the one
 * remembered from the last change.
 */
#include "app/demo/DemoRayProbe.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/physics2d/Physics2D.h"

namespace pellora::demo {

void DemoRayProbe::Update() {
    int mask = 0;
    // Each known layer sets one bit, so layer 3 adds 1 << 3 = 8; an unknown name is skipped.
    for (const auto& name : layers)
        if (int layer = LayerMask::NameToLayer(name); layer >= 0) mask |= 1 << layer;
    RaycastHit2D hit = Physics2D::Raycast(transform().position().xy(), Vector2::Down(), distance, mask);
    GameObject* found = hit ? &hit.collider->gameObject() : nullptr;
    // Losing the object stores null, so finding the same one again counts as a new hit.
    if (found == m_LastHit.Get()) return;
    m_LastHit = found;
    if (!found) return;
    ++hits;
    Debug::Log("demo: the ray from " + gameObject().name() + " found " + found->name() + " at " +
               std::to_string(hit.distance) + " m");
}

PELLORA_REGISTER_COMPONENT_AS(DemoRayProbe, "DemoRayProbe")

}  // namespace pellora::demo
