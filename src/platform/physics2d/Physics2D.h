#pragma once
// Queries and settings of the running engine's 2D physics world. World units are metres.
#include <limits>

#include "platform/engine/Math.h"
#include "platform/physics2d/RaycastHit2D.h"

namespace pellora {

class Physics2D {
public:
    static constexpr int AllLayers = -1;

    // The closest collider on the ray whose object's layer is in layerMask; triggers count.
    // A ray starting inside a collider hits that collider at distance 0 with the normal facing back
    // along the ray. A zero direction or a negative distance finds nothing.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = AllLayers);
    // A collider containing the point, on the mask's layers (empty handle when none).
    static Handle<Collider2D> OverlapPoint(Vector2 point, int layerMask = AllLayers);

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
};

}  // namespace pellora
