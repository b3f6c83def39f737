#pragma once
// A 2D physics body on a scene object. Colliders on the object and its children move with it; a
// collider with no body above it is static. The body type can be switched at run time; moving the
// transform from code (a tween, the pool) teleports the body; deactivating the object takes it out
// of the simulation and activating it brings it back with its body type and velocity.
//
// File fields: "bodyType" ("Dynamic", "Kinematic", "Static" or 0/1/2), "gravityScale",
// "velocity" [x, y] (initial), "freezeRotation".
#include <nlohmann/json.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Math.h"

class b2Body;

namespace pellora {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
struct FieldTraits<RigidbodyType2D, void> {
    static void Load(RigidbodyType2D& out, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(RigidbodyType2D& dst, const RigidbodyType2D& src, const CopyContext&) { dst = src; }
};

class PhysicsSystem;

class Rigidbody2D : public Behaviour {
public:
    RigidbodyType2D bodyType() const { return m_BodyType; }
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return m_FreezeRotation; }
    void SetFreezeRotation(bool freeze);

    // Metres per second. A static body reads (0, 0) and ignores writes, as the solver does.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // The body's position in the world as the solver sees it.
    Vector2 position() const;
    float mass() const;
    bool IsAwake() const;
    void AddForce(Vector2 force);
    void AddImpulse(Vector2 impulse);

    // For the physics system and the benchmarks.
    b2Body* body() const { return m_Body; }

    template <typename D>
    static void Describe(D& d) {
        d.Field("bodyType", &Rigidbody2D::m_BodyType);
        d.Field("gravityScale", &Rigidbody2D::m_GravityScale);
        d.Field("velocity", &Rigidbody2D::m_Velocity);
        d.Field("freezeRotation", &Rigidbody2D::m_FreezeRotation);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    RigidbodyType2D m_BodyType = RigidbodyType2D::Dynamic;
    float m_GravityScale = 1;
    Vector2 m_Velocity;  // the initial velocity, and the velocity while no body exists
    bool m_FreezeRotation = false;

    b2Body* m_Body = nullptr;
    PhysicsSystem* m_System = nullptr;
    unsigned long long m_SyncedVersion = 0;
    int m_Index = -1;  // place in the system's list of enabled bodies
};

}  // namespace pellora
