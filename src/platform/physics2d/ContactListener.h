#pragma once
// Contact handlers a behaviour implements to hear about its object's colliders touching others.
// Delivered after each physics step (never from inside the solver), to every behaviour of the
// collider's object and, when the collider sits on a child of its body, of the body's object too.
// Like the platform it mirrors, a disabled behaviour still receives them (it may enable itself).
//
//   class Player : public Behaviour, public ContactListener {
//       void OnTriggerEnter2D(Collider2D& other) override { if (other.CompareTag("Platform")) ... }
//   };
//
// Trigger contacts: at least one of the two colliders is a trigger. Collision contacts: both solid.
// Exits also arrive when a collider leaves the simulation (disabled, deactivated, destroyed body)
// while the other one still exists.
namespace pellora {

class Collider2D;

class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(Collider2D& other) {}
    virtual void OnCollisionExit2D(Collider2D& other) {}
};

}  // namespace pellora
