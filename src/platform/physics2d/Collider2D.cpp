/*
 * Registers an enabled collider with the current engine's physics system and turns a change of
 * offset or trigger flag into a rebuild request, which the system carries out in its next
 * SyncTransforms.
 */
#include "platform/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include "platform/physics2d/PhysicsSystem.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace pellora {

void Collider2D::OnEnable() {
    m_System = &PhysicsSystem::Current();
    m_System->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (m_System) m_System->RemoveCollider(this);
}

void Collider2D::MarkDirty() {
    m_NeedsBuild = true;
    if (m_System) m_System->ColliderChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    m_Offset = offset;
    MarkDirty();
}

void Collider2D::SetIsTrigger(bool trigger) {
    m_IsTrigger = trigger;
    MarkDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once built, the stored answer counts; it is null for a collider standing on its own static
    // body.
    if (m_Fixture || m_OwnBody) return m_AttachedTo;
    // Not built yet: the body it will join.
    Rigidbody2D* rb = gameObject().GetComponentInParent<Rigidbody2D>();
    return rb && rb->body() ? rb : nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (m_System && m_NeedsBuild) m_System->SyncTransforms();
    return m_Fixture && m_Fixture->TestPoint({point.x, point.y});
}

}  // namespace pellora
