/*
 * Turns the size, scaled with the object, into a Box2D box placed in its body's space.
 */
#include "platform/physics2d/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(BoxCollider2D)

namespace {
// Box2D cannot take a box without area.
constexpr float kMinExtent = 0.0005f;
}  // namespace

void BoxCollider2D::SetSize(Vector2 size) {
    m_Size = size;
    MarkDirty();
}

void BoxCollider2D::BuildShape(const Placement& p, const std::function<void(const b2Shape&)>& use) const {
    b2PolygonShape box;
    // SetAsBox takes half extents: size 2 at scale 3 gives 3, and size 0 gives the minimum of
    // 0.0005.
    float hx = std::max(std::abs(m_Size.x * p.scale.x) / 2, kMinExtent);
    float hy = std::max(std::abs(m_Size.y * p.scale.y) / 2, kMinExtent);
    box.SetAsBox(hx, hy, {p.center.x, p.center.y}, p.angle);
    use(box);
}

}  // namespace pellora
