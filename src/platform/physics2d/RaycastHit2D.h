#pragma once
// What a ray cast found: the collider (empty when nothing was hit), the point, the surface normal
// and the distance from the origin. A ray that starts inside a collider hits it at distance 0.
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics2d/Collider2D.h"

namespace pellora {

struct RaycastHit2D {
    Handle<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // distance / the cast's length

    explicit operator bool() const { return !collider.IsEmpty(); }
};

}  // namespace pellora
