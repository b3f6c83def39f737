#pragma once
// Base of the 2D colliders: an offset from the object's position, a trigger flag, and the object's
// tag and layer (read live from the object). A collider joins the nearest Rigidbody2D on its object
// or above it; without one it is static. Size follows the object's scale (its absolute value, so a
// mirrored object keeps its collider). Shapes are (re)built lazily before the next physics step or
// query, so fields may be set after the component was added.
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace pellora {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Behaviour {
public:
    Vector2 offset() const { return m_Offset; }
    void SetOffset(Vector2 offset);
    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    int layer() const { return gameObject().layer(); }

    // The body this collider moves with (empty for a static collider without one).
    Rigidbody2D* attachedRigidbody() const;
    // Whether the point (world) lies inside the collider's shape.
    bool OverlapPoint(Vector2 point) const;

    template <typename D>
    static void Describe(D& d) {
        d.Field("offset", &Collider2D::m_Offset, WithinMagnitude{kMaxPhysicalSize});
        d.Field("isTrigger", &Collider2D::m_IsTrigger);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Where the collider sits in its body's space: centre, angle (radians), and the absolute scale
    // of the collider's object.
    struct Placement {
        Vector2 center;
        float angle = 0;
        Vector2 scale{1, 1};
    };

protected:
    // Makes the shape for the placement and hands it to use (which adds it to the body).
    virtual void BuildShape(const Placement& placement,
                            const std::function<void(const b2Shape&)>& use) const = 0;
    void MarkDirty();

private:
    friend class PhysicsSystem;
    Vector2 m_Offset;
    bool m_IsTrigger = false;

    PhysicsSystem* m_System = nullptr;
    b2Fixture* m_Fixture = nullptr;
    b2Body* m_OwnBody = nullptr;  // the static body of a collider without a Rigidbody2D
    Rigidbody2D* m_AttachedTo = nullptr;
    Placement m_Placement;  // as last built
    unsigned long long m_SyncedVersion = 0;
    bool m_NeedsBuild = true;
    int m_Index = -1;
};

}  // namespace pellora
