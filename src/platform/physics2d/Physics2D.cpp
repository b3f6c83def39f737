/*
 * Forwards queries and gravity to the PhysicsSystem of the running engine, looked up anew on every
 * call.
 */
#include "platform/physics2d/Physics2D.h"

#include "platform/physics2d/PhysicsSystem.h"

namespace pellora {

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return PhysicsSystem::Current().Raycast(origin, direction, distance, layerMask);
}

Handle<Collider2D> Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto& system = PhysicsSystem::Current();
    // The system's OverlapPoint tests the shapes as they stand, so pending transform changes have
    // to go in first.
    system.SyncTransforms();
    return system.OverlapPoint(point, layerMask);
}

Vector2 Physics2D::gravity() {
    return PhysicsSystem::Current().gravity();
}
void Physics2D::SetGravity(Vector2 gravity) {
    PhysicsSystem::Current().SetGravity(gravity);
}

}  // namespace pellora
