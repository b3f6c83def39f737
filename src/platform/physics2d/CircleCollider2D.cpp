/*
 * Turns the radius and the object's scale into a Box2D circle placed in its body's space.
 */
#include "platform/physics2d/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(CircleCollider2D)

void CircleCollider2D::SetRadius(float radius) {
    m_Radius = radius;
    MarkDirty();
}

void CircleCollider2D::BuildShape(const Placement& p, const std::function<void(const b2Shape&)>& use) const {
    b2CircleShape circle;
    circle.m_p = {p.center.x, p.center.y};
    // Radius 0.5 at scale (2, 3) gives 1.5; a zero radius is raised to 0.0005.
    circle.m_radius = std::max(std::abs(m_Radius) * std::max(p.scale.x, p.scale.y), 0.0005f);
    use(circle);
}

}  // namespace pellora
