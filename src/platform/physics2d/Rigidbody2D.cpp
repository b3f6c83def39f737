/*
 * Passes a scene object's body settings and motion calls on to its Box2D body, which the physics
 * system manages. Enabling stores the system pointer; before that, setters only change fields.
 * Once it is set, each settings change is stored and then applied through the system. Motion calls
 * go straight to the Box2D body and need fallbacks while there is none.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/physics2d/PhysicsSystem.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Rigidbody2D)

void FieldTraits<RigidbodyType2D, void>::Load(RigidbodyType2D& out, const nlohmann::json& j,
                                              LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Dynamic") return void(out = RigidbodyType2D::Dynamic);
        if (s == "Kinematic") return void(out = RigidbodyType2D::Kinematic);
        if (s == "Static") return void(out = RigidbodyType2D::Static);
        ctx.Fail("unknown body type '" + s + "' (Dynamic, Kinematic or Static)");
    }
    // The type test comes first, so 2.0 is refused as a float, and 3 fails the range check.
    if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 2)
        ctx.Fail("expected a body type: \"Dynamic\", \"Kinematic\", \"Static\" or 0..2");
    out = static_cast<RigidbodyType2D>(j.get<int>());
}

namespace {
// Box2D works in radians, this class in degrees: 1 rad/s reads as about 57.3.
constexpr float kRadToDeg = 1.0f / Mathf::Deg2Rad;
}

void Rigidbody2D::OnEnable() {
    m_System = &PhysicsSystem::Current();
    m_System->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (m_System) m_System->RemoveBody(this);
}

void Rigidbody2D::OnDestroy() {
    if (m_System) m_System->DestroyBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Stored before the call, because the system is handed only this object and no new value.
    m_BodyType = type;
    if (m_System) m_System->ApplyBodySettings(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    m_GravityScale = scale;
    if (m_System) m_System->ApplyBodySettings(this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    m_FreezeRotation = freeze;
    if (m_System) m_System->ApplyBodySettings(this);
}

Vector2 Rigidbody2D::velocity() const {
    if (m_Body) return {m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y};
    // A static body reads zero here even if the file gave it a velocity.
    return m_BodyType == RigidbodyType2D::Static ? Vector2{} : m_Velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (m_BodyType == RigidbodyType2D::Static) return;
    m_Velocity = v;
    if (m_Body) m_Body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return m_Body ? m_Body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // Unlike the linear velocity, this is not remembered: without a body the write is lost.
    if (m_Body) m_Body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (m_Body) return {m_Body->GetPosition().x, m_Body->GetPosition().y};
    return transform().position().xy();
}

float Rigidbody2D::mass() const {
    return m_Body ? m_Body->GetMass() : 0.0f;
}
bool Rigidbody2D::IsAwake() const {
    return m_Body && m_Body->IsAwake();
}

void Rigidbody2D::AddForce(Vector2 force) {
    // True wakes a sleeping body, which would otherwise ignore the force. Forces act during the
    // next step.
    if (m_Body) m_Body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vector2 impulse) {
    // An impulse changes velocity at once: 6 on a dynamic body of mass 2 adds 3 m/s.
    if (m_Body) m_Body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

}  // namespace pellora
