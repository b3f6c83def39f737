#pragma once
// Owns the engine's b2World and keeps it in step with the scene: bodies and colliders enter and
// leave with their components, transforms moved from code teleport their bodies, simulated bodies
// write their poses back, and contacts reach the behaviours after each step.
// Gravity comes from the scene settings ("gravity": [x, y]), (0, -9.81) when absent.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics2d/ComponentCastCache.h"
#include "platform/physics2d/RaycastHit2D.h"

namespace pellora {

class Collider2D;
class ContactListener;
class Engine;
class GameObject;
class Rigidbody2D;
class Transform;

class PhysicsSystem : public EngineSystem, private b2ContactListener {
public:
    static constexpr Vector2 kDefaultGravity{0, -9.81f};
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsSystem();
    ~PhysicsSystem() override;

    // The running engine's physics; raises NullReferenceError without an engine.
    static PhysicsSystem& Current();

    void OnFixedStep(float fixedDelta) override;
    void OnSceneLoaded(Scene& scene) override;

    // One step as the frame loop runs it: sync, b2World::Step, write back, deliver contacts.
    void Simulate(float dt);
    // Builds pending shapes and teleports bodies whose transforms were moved. Nothing to do (and
    // nothing done) when no transform moved and no shape changed since the last time.
    void SyncTransforms();

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);
    Collider2D* OverlapPoint(Vector2 point, int layerMask);

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    b2World& world() { return *m_World; }

    // Used by the components.
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void DestroyBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void ApplyBodySettings(Rigidbody2D* body);
    void ColliderChanged() { m_ShapesDirty = true; }

private:
    struct PendingContact {
        Handle<Collider2D> a, b;
        bool begin;
        bool trigger;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void Queue(b2Contact* contact, bool begin);
    void DeliverContacts();
    void Send(Engine& engine, Collider2D& self, Collider2D& other, bool begin, bool trigger);
    void SendTo(Engine& engine, GameObject& go, Collider2D& other, bool begin, bool trigger);
    void Build(Collider2D* collider);
    void DropShape(Collider2D* collider);
    Rigidbody2D* FindBodyFor(const Collider2D* collider) const;
    void BodyChangedAt(const Transform& transform);
    bool UnderChangedBody(const Collider2D& collider) const;
    void WriteBack();
    static void WakeTouching(b2Body* body);
    template <typename T>
    static void SwapRemove(std::vector<T*>& list, T* item);

    std::unique_ptr<b2World> m_World;
    std::vector<Rigidbody2D*> m_Bodies;    // enabled bodies
    std::vector<Collider2D*> m_Colliders;  // enabled colliders
    std::vector<PendingContact> m_Contacts;
    ComponentCastCache<ContactListener> m_Listeners;
    mutable ComponentCastCache<Rigidbody2D> m_BodyCasts;
    bool m_AttachDirty = false;  // a body came or went: colliders may belong elsewhere now
    // Where those bodies are: only colliders at or under one of them can change body. Compared,
    // never read (the object may be gone). Past a handful, every collider is checked instead.
    std::vector<const Transform*> m_AttachChangedAt;
    bool m_AttachChangedAll = false;
    bool m_ShapesDirty = false;  // a collider needs its shape built
    bool m_Synced = false;       // in step with the transforms as they were at m_SyncedChanges
    unsigned long long m_SyncedChanges = 0;
};

}  // namespace pellora
