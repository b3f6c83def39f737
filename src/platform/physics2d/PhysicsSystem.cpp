/*
 * Keeps a Box2D world in step with the scene's objects, advances it on the fixed step, and answers
 * ray casts and point tests against it. Positions live on both sides: SyncTransforms carries moved
 * transforms into the world, and WriteBack carries the solver's result back. Version numbers on
 * the transforms show what has moved since the last exchange. Adding a collider or changing a body
 * sets dirty flags, and the next sync builds the shapes. Contacts are queued as Box2D reports them
 * and handed to behaviours after the write-back, when handlers may change the world.
 */
#include "platform/physics2d/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/ContactListener.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace pellora {

namespace {
const bool kPhysicsSystemRegistered =
    Engine::RegisterSystemFactory(10, [] { return std::make_unique<PhysicsSystem>(); });

// Box2D needs a finite segment; nothing in a scene lies this far away.
constexpr float kMaxRayLength = 100000.0f;
// Rebuilding a shape for float noise after a write-back would be wasted work.
constexpr float kPlacementTolerance = 1e-5f;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Reads back the pointer Build stored in the fixture's user data. There is no check, so every
// fixture in this world must carry its collider.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Tests the bit numbered by the layer: layer 3 with mask 8 gives 8 >> 3 = 1, a match. AllLayers
// (-1) turns into all ones. The layer must be 0 to 31, as a wider shift is undefined.
bool InMask(const Collider2D* c, int layerMask) {
    return (static_cast<unsigned>(layerMask) >> static_cast<unsigned>(c->layer())) & 1u;
}

}  // namespace

// Removes in constant time by moving the last item into the gap, so list order is not kept: taking
// A from [A, B, C] leaves [C, B] with C's index now 0. An item that is not listed is left alone,
// so removing twice does no harm.
template <typename T>
void PhysicsSystem::SwapRemove(std::vector<T*>& list, T* item) {
    int i = item->m_Index;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return;
    list[i] = list.back();
    list[i]->m_Index = i;
    list.pop_back();
    // Must come last: when the item is itself the last one, the lines above have just written its
    // old index back.
    item->m_Index = -1;
}

PhysicsSystem::PhysicsSystem() : m_World(std::make_unique<b2World>(ToB2(kDefaultGravity))) {
    m_World->SetContactListener(this);
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the world must not touch it.
    for (Rigidbody2D* rb : m_Bodies) rb->m_Body = nullptr, rb->m_System = nullptr, rb->m_Index = -1;
    for (Collider2D* c : m_Colliders)
        c->m_Fixture = nullptr, c->m_OwnBody = nullptr, c->m_System = nullptr, c->m_Index = -1;
    m_World->SetContactListener(nullptr);
}

PhysicsSystem& PhysicsSystem::Current() {
    auto* system = Engine::Current().GetSystem<PhysicsSystem>();
    if (!system) throw NullReferenceError("the engine has no 2D physics");
    return *system;
}

Vector2 PhysicsSystem::gravity() const {
    return FromB2(m_World->GetGravity());
}
void PhysicsSystem::SetGravity(Vector2 gravity) {
    m_World->SetGravity(ToB2(gravity));
}

// Gravity is set anew on each scene load, so a value from the previous scene or from SetGravity
// does not carry over. A missing or malformed setting gives the default.
void PhysicsSystem::OnSceneLoaded(Scene& scene) {
    Vector2 g = kDefaultGravity;
    const auto& settings = scene.settings();
    if (auto it = settings.find("gravity"); it != settings.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
            g = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else
            Debug::LogWarning("scene '" + scene.name() + "': \"gravity\" should be [x, y]; using (0, -9.81)");
    }
    SetGravity(g);
}

void PhysicsSystem::OnFixedStep(float fixedDelta) {
    Simulate(fixedDelta);
}

// The order matters: the step must see moves made since the last one, handlers must find
// transforms already updated, and they must run outside Step, during which Box2D locks the world
// against creating or destroying bodies.
void PhysicsSystem::Simulate(float dt) {
    SyncTransforms();
    m_World->Step(dt, kVelocityIterations, kPositionIterations);
    WriteBack();
    DeliverContacts();
}

// ---- bodies and colliders ----

void PhysicsSystem::AddBody(Rigidbody2D* rb) {
    rb->transform().Watch();
    // RemoveBody keeps the b2Body and merely disables it, so a returning component takes the
    // second branch. Its old synced version then lets the next sync pick up moves made in the
    // meantime.
    if (!rb->m_Body) {
        Transform& t = rb->transform();
        b2BodyDef def;
        def.position = ToB2(t.position().xy());
        def.angle = t.rotation() * Mathf::Deg2Rad;
        def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
        rb->m_Body = m_World->CreateBody(&def);
        ApplyBodySettings(rb);
        if (rb->m_BodyType != RigidbodyType2D::Static) rb->m_Body->SetLinearVelocity(ToB2(rb->m_Velocity));
        // The body was just made from this transform, so the next sync need not place it again.
        rb->m_SyncedVersion = t.version();
    } else {
        rb->m_Body->SetEnabled(true);
    }
    if (rb->m_Index < 0) {
        rb->m_Index = static_cast<int>(m_Bodies.size());
        m_Bodies.push_back(rb);
    }
    BodyChangedAt(rb->transform());
}

// Disabling ends the body's contacts, which queues the exits. The b2Body stays, so FindBodyFor
// still finds it and its colliders stay attached, out of the simulation together with it.
void PhysicsSystem::RemoveBody(Rigidbody2D* rb) {
    // Whatever rested on it must notice that it is gone (Box2D leaves sleeping bodies asleep).
    if (rb->m_Body) {
        // Before disabling, because that empties the contact list this walks.
        WakeTouching(rb->m_Body);
        rb->m_Body->SetEnabled(false);
    }
    SwapRemove(m_Bodies, rb);
}

void PhysicsSystem::DestroyBody(Rigidbody2D* rb) {
    RemoveBody(rb);
    if (!rb->m_Body) return;
    // Box2D frees the fixtures with the body; their colliders rebuild elsewhere (another body or static).
    for (Collider2D* c : m_Colliders)
        if (c->m_AttachedTo == rb) {
            // Cleared before the body goes: DropShape would otherwise follow a pointer to a freed
            // fixture at the next build.
            c->m_Fixture = nullptr;
            c->m_AttachedTo = nullptr;
            c->m_NeedsBuild = true;
            m_ShapesDirty = true;
        }
    WakeTouching(rb->m_Body);
    m_World->DestroyBody(rb->m_Body);
    rb->m_Body = nullptr;
    BodyChangedAt(rb->transform());
}

// Notes where a body came or went, so the next sync looks again only at colliders on or below that
// object. Up to 16 different transforms are kept; a 17th switches to checking all colliders. The
// pointers are compared by address and not followed, so they may outlive their objects.
void PhysicsSystem::BodyChangedAt(const Transform& t) {
    m_AttachDirty = true;
    if (m_AttachChangedAll) return;
    if (std::find(m_AttachChangedAt.begin(), m_AttachChangedAt.end(), &t) != m_AttachChangedAt.end()) return;
    // A scene load adds bodies by the hundred: then one pass over every collider is cheaper.
    constexpr size_t kMaxChangedAt = 16;
    if (m_AttachChangedAt.size() == kMaxChangedAt) {
        m_AttachChangedAll = true;
        m_AttachChangedAt.clear();
        return;
    }
    m_AttachChangedAt.push_back(&t);
}

// A cheap filter before FindBodyFor: walks from the collider's own transform up to the root,
// looking for a noted one.
bool PhysicsSystem::UnderChangedBody(const Collider2D& c) const {
    if (m_AttachChangedAll) return true;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (std::find(m_AttachChangedAt.begin(), m_AttachChangedAt.end(), t) != m_AttachChangedAt.end())
            return true;
    return false;
}

void PhysicsSystem::ApplyBodySettings(Rigidbody2D* rb) {
    b2Body* b = rb->m_Body;
    if (!b) return;
    // Indexed by the enum's value, so RigidbodyType2D must keep the order dynamic, kinematic,
    // static.
    static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    b->SetType(kTypes[static_cast<int>(rb->m_BodyType)]);
    b->SetGravityScale(rb->m_GravityScale);
    b->SetFixedRotation(rb->m_FreezeRotation);
}

void PhysicsSystem::AddCollider(Collider2D* c) {
    c->transform().Watch();
    c->m_NeedsBuild = true;
    m_ShapesDirty = true;
    if (c->m_Index < 0) {
        c->m_Index = static_cast<int>(m_Colliders.size());
        m_Colliders.push_back(c);
    }
}

// Destroying the fixture ends its contacts while its user data still names the collider, so the
// exits are queued for the other side to hear.
void PhysicsSystem::RemoveCollider(Collider2D* c) {
    DropShape(c);
    c->m_AttachedTo = nullptr;
    SwapRemove(m_Colliders, c);
}

void PhysicsSystem::DropShape(Collider2D* c) {
    if (c->m_Fixture) {
        // Neighbours are woken first, since destroying the fixture also removes the contacts that
        // lead to them.
        WakeTouching(c->m_Fixture->GetBody());
        c->m_Fixture->GetBody()->DestroyFixture(c->m_Fixture);
        c->m_Fixture = nullptr;
    }
    if (c->m_OwnBody) {
        m_World->DestroyBody(c->m_OwnBody);
        c->m_OwnBody = nullptr;
    }
}

// The nearest Rigidbody2D decides even when it has no b2Body yet: the result is then null, the
// search does not go on to bodies further up, and Build makes the collider static.
Rigidbody2D* PhysicsSystem::FindBodyFor(const Collider2D* c) const {
    // GetComponentInParent<Rigidbody2D>: the first one on the nearest object that has one.
    for (const Transform* t = &c->transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (Rigidbody2D* rb = m_BodyCasts.Cast(component.get())) return rb->m_Body ? rb : nullptr;
    return nullptr;
}

namespace {
// Expresses the collider relative to its body, so the result stays the same while both move
// together. With an unrotated body at (5, 0), a world centre of (7, 0) becomes (2, 0); a collider
// turned 90 degrees on a body turned 30 gets 60 degrees, in radians.
Collider2D::Placement PlacementOf(const Collider2D& c, const b2Body& body, Vector2 offset) {
    const Transform& t = c.transform();
    Vector3 s = t.lossyScale();
    Vector3 center = t.TransformPoint({offset.x, offset.y, 0});
    Collider2D::Placement p;
    p.center = FromB2(body.GetLocalPoint(ToB2(center.xy())));
    p.angle = t.rotation() * Mathf::Deg2Rad - body.GetAngle();
    p.scale = {std::fabs(s.x), std::fabs(s.y)};
    return p;
}

// Compares each part within the tolerance. Angles are compared as they are, so a full turn counts
// as a difference and costs a rebuild.
bool Same(const Collider2D::Placement& a, const Collider2D::Placement& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) <= kPlacementTolerance; };
    return near(a.center.x, b.center.x) && near(a.center.y, b.center.y) && near(a.angle, b.angle) &&
           near(a.scale.x, b.scale.x) && near(a.scale.y, b.scale.y);
}
}  // namespace

// Replaces the collider's shape: on the body found above it, or else on a static body of its own
// placed at the object.
void PhysicsSystem::Build(Collider2D* c) {
    DropShape(c);
    Transform& t = c->transform();
    Rigidbody2D* rb = FindBodyFor(c);
    b2Body* body;
    if (rb) {
        body = rb->m_Body;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(t.position().xy());
        def.angle = t.rotation() * Mathf::Deg2Rad;
        body = c->m_OwnBody = m_World->CreateBody(&def);
    }
    c->m_AttachedTo = rb;
    Collider2D::Placement p = PlacementOf(*c, *body, c->m_Offset);
    // The shape need only live through this call, since CreateFixture copies it. BuildShape should
    // hand over at most one shape, because m_Fixture remembers a single fixture for DropShape.
    c->BuildShape(p, [&](const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1;
        def.friction = 0.4f;
        def.isSensor = c->m_IsTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        c->m_Fixture = body->CreateFixture(&def);
    });
    c->m_Placement = p;
    c->m_SyncedVersion = t.version();
    c->m_NeedsBuild = false;
}

// The list also holds pairs whose bounding boxes overlap without touching, so this may wake
// slightly more than needed. Call it before the contacts are destroyed.
void PhysicsSystem::WakeTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// Works in three passes whose order matters: find colliders whose body changed, move the bodies,
// then place the colliders, whose placement is measured against the bodies' new positions.
void PhysicsSystem::SyncTransforms() {
    // Ray casts ask many times a frame; most of them find the world as the last one left it.
    const unsigned long long changes = Transform::watchedChanges();
    if (m_Synced && !m_AttachDirty && !m_ShapesDirty && changes == m_SyncedChanges) return;
    m_Synced = true;
    m_ShapesDirty = false;
    m_SyncedChanges = changes;
    if (m_AttachDirty) {
        // The nearest body above a collider changes only where a body came or went.
        for (Collider2D* c : m_Colliders)
            if (!c->m_NeedsBuild && UnderChangedBody(*c) && FindBodyFor(c) != c->m_AttachedTo)
                c->m_NeedsBuild = true;
        m_AttachDirty = false;
        m_AttachChangedAll = false;
        m_AttachChangedAt.clear();
    }
    for (Rigidbody2D* rb : m_Bodies) {
        const Transform& t = rb->transform();
        unsigned long long v = t.version();
        if (v == rb->m_SyncedVersion) continue;
        rb->m_SyncedVersion = v;
        b2Vec2 pos = ToB2(t.position().xy());
        float angle = t.rotation() * Mathf::Deg2Rad;
        b2Body* b = rb->m_Body;
        // The version can change while position and angle stay equal; skipping then avoids waking
        // a resting body.
        if (b->GetPosition() == pos && b->GetAngle() == angle) continue;
        b->SetTransform(pos, angle);
        // A static body cannot be awake, so whatever sleeps against it is woken instead; it would
        // otherwise hang where the body used to be.
        if (b->GetType() == b2_staticBody)
            WakeTouching(b);
        else
            b->SetAwake(true);
    }
    for (Collider2D* c : m_Colliders) {
        if (c->m_NeedsBuild) {
            Build(c);
            continue;
        }
        const Transform& t = c->transform();
        unsigned long long v = t.version();
        if (v == c->m_SyncedVersion) continue;
        b2Body* body = c->m_OwnBody ? c->m_OwnBody : c->m_Fixture ? c->m_Fixture->GetBody() : nullptr;
        // Happens when the last build on a Rigidbody2D's body yielded no fixture; a changed
        // transform is a reason to try again.
        if (!body) {
            Build(c);
            continue;
        }
        // The collider's own static body follows the object first, so a plain move or turn leaves
        // the local placement unchanged and needs no rebuild.
        if (c->m_OwnBody) {
            b2Vec2 pos = ToB2(t.position().xy());
            float angle = t.rotation() * Mathf::Deg2Rad;
            if (!(body->GetPosition() == pos) || body->GetAngle() != angle) {
                body->SetTransform(pos, angle);
                WakeTouching(body);
            }
        }
        // Compared with the placement last built, not last seen, so small drifts cannot add up
        // unnoticed.
        if (Same(PlacementOf(*c, *body, c->m_Offset), c->m_Placement))
            c->m_SyncedVersion = v;
        else
            Build(c);
    }
}

// Copies awake, non-static bodies to their transforms and keeps the object's z. Values that are
// already equal are not written, which spares a needless version change.
void PhysicsSystem::WriteBack() {
    for (Rigidbody2D* rb : m_Bodies) {
        b2Body* b = rb->m_Body;
        if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        Transform& t = rb->transform();
        const b2Vec2& p = b->GetPosition();
        Vector3 current = t.position();
        if (current.x != p.x || current.y != p.y) t.SetPosition({p.x, p.y, current.z});
        if (!rb->m_FreezeRotation) {
            float degrees = b->GetAngle() / Mathf::Deg2Rad;
            float now = t.rotation();
            // The body's angle is in world space, so the difference is added to the local
            // rotation: under a parent at 30 degrees, local 10 is world 40, and a body at 45 gives
            // local 15.
            if (degrees != now) t.SetLocalRotation(t.localRotation() + (degrees - now));
        }
        // Marks the transform as matching the body; without it the next sync would take this write
        // for a script's move.
        rb->m_SyncedVersion = t.version();
    }
}

// ---- contacts ----

void PhysicsSystem::BeginContact(b2Contact* contact) {
    Queue(contact, true);
}
void PhysicsSystem::EndContact(b2Contact* contact) {
    Queue(contact, false);
}

// Runs inside the step, or while a shape or body is being removed, so it just records. The trigger
// flag is read now because the fixtures may be gone by delivery.
void PhysicsSystem::Queue(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    m_Contacts.push_back({ColliderOf(fa), ColliderOf(fb), begin, fa->IsSensor() || fb->IsSensor()});
}

void PhysicsSystem::SendTo(Engine& engine, GameObject& go, Collider2D& other, bool begin, bool trigger) {
    // By index: a handler may add or remove components.
    const auto& components = go.components();
    for (size_t i = 0; i < components.size(); ++i) {
        ContactListener* listener = m_Listeners.Cast(components[i].get());
        if (!listener) continue;
        Handle<Collider2D> otherHandle(&other);
        engine.Guarded(trigger ? "OnTrigger2D" : "OnCollision2D", [&] {
            if (!otherHandle) return;
            if (trigger)
                begin ? listener->OnTriggerEnter2D(other) : listener->OnTriggerExit2D(other);
            else
                begin ? listener->OnCollisionEnter2D(other) : listener->OnCollisionExit2D(other);
        });
    }
}

// Tells the collider's object and then, if different, the body's object. The second is held by
// handle from before the first call, as a handler may destroy it or detach the collider.
void PhysicsSystem::Send(Engine& engine, Collider2D& self, Collider2D& other, bool begin, bool trigger) {
    Handle<GameObject> bodyObject;
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
        bodyObject = &rb->gameObject();
    SendTo(engine, self.gameObject(), other, begin, trigger);
    if (GameObject* go = bodyObject.Get()) SendTo(engine, *go, other, begin, trigger);
}

namespace {
// Either order counts, since a re-created contact may list its two fixtures the other way round.
bool SamePair(const Handle<Collider2D>& a1, const Handle<Collider2D>& b1, const Handle<Collider2D>& a2,
              const Handle<Collider2D>& b2) {
    return (a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2);
}
}  // namespace

void PhysicsSystem::DeliverContacts() {
    if (m_Contacts.empty()) return;
    // Handlers may deactivate objects, which queues exits for the next delivery.
    std::vector<PendingContact> batch;
    batch.swap(m_Contacts);
    // A pair that stops and starts touching between two deliveries (a body type switch re-creates
    // its contacts) never really parted: report neither.
    std::vector<bool> skip(batch.size(), false);
    // Pairs each exit with the first unused enter after it. Exit, enter cancels out; enter, exit
    // is delivered in full; enter, exit, enter leaves the first enter.
    for (size_t i = 0; i < batch.size(); ++i) {
        if (batch[i].begin || skip[i]) continue;
        for (size_t j = i + 1; j < batch.size(); ++j)
            if (batch[j].begin && !skip[j] && SamePair(batch[i].a, batch[i].b, batch[j].a, batch[j].b)) {
                skip[i] = skip[j] = true;
                break;
            }
    }
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < batch.size(); ++i) {
        if (skip[i]) continue;
        const PendingContact& e = batch[i];
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!a || !b) continue;
        // A begin whose collider left the simulation before its turn came is stale.
        if (e.begin && (!a->m_Fixture || !b->m_Fixture)) continue;
        Send(engine, *a, *b, e.begin, e.trigger);
        // Looked up again because the handlers just run may have destroyed or disabled either
        // collider. Exits need no fixture, so a disabled collider still takes part in them.
        a = e.a.Get();
        b = e.b.Get();
        if (!a || !b) continue;
        if (e.begin && (!a->m_Fixture || !b->m_Fixture)) continue;
        Send(engine, *b, *a, e.begin, e.trigger);
    }
}

// ---- queries ----

Collider2D* PhysicsSystem::OverlapPoint(Vector2 point, int layerMask) {
    // Returning true continues the query and false ends it, so the result is the first match in
    // the tree's order. It reads the world as last synced; Raycast syncs before calling.
    struct Query : b2QueryCallback {
        b2Vec2 point;
        int mask;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!InMask(c, mask) || !f->TestPoint(point)) return true;
            found = c;
            return false;
        }
    } query;
    query.point = ToB2(point);
    query.mask = layerMask;
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = query.point + b2Vec2(b2_linearSlop, b2_linearSlop);
    m_World->QueryAABB(&query, box);
    return query.found;
}

namespace {
// One walk of the broad phase for a ray: what b2World::RayCast reports (the same walk, the same
// hits, the same clipping), and on the way the colliders of the mask that hold the ray's origin.
// Every one of those is met: its box holds the origin, so the walk cannot pass it by, clipped or
// not, unless a hit at the origin itself ends the walk early.
struct RayScan {
    const b2BroadPhase* broadPhase;
    int mask;
    b2Vec2 origin;
    Collider2D* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    Collider2D* holder = nullptr;
    int holders = 0;
    bool endedEarly = false;

    // The return value steers Box2D's walk: -1 skips the fixture, the unchanged maxFraction goes
    // on at full reach, a smaller fraction shortens the ray, and 0 stops it.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        Collider2D* c = ColliderOf(f);
        if (!InMask(c, mask)) return -1;  // not on the mask: ignore, keep going
        // Tested separately because Box2D's ray casts report no hit on a circle or polygon that
        // the ray starts in.
        if (f->TestPoint(origin)) {
            holder = c;
            ++holders;
        }
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        best = c;
        point = (1.0f - out.fraction) * input.p1 + out.fraction * input.p2;
        normal = out.normal;
        fraction = out.fraction;
        endedEarly = fraction == 0;
        return fraction;  // only closer hits from now on
    }
};
}  // namespace

RaycastHit2D PhysicsSystem::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    SyncTransforms();
    RaycastHit2D hit;
    Vector2 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is turned away too.
    if (!(distance >= 0) || (dir.x == 0 && dir.y == 0)) return hit;
    auto startsInside = [&](Collider2D* inside) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = dir * -1.0f;
        return hit;
    };
    float length = std::min(distance, kMaxRayLength);
    // Box2D needs a segment with some length, so a zero distance becomes a point test.
    if (length == 0) {
        if (Collider2D* inside = OverlapPoint(origin, layerMask)) return startsInside(inside);
        return hit;
    }

    RayScan scan;
    scan.broadPhase = &m_World->GetContactManager().m_broadPhase;
    scan.mask = layerMask;
    scan.origin = ToB2(origin);
    b2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = scan.origin;
    input.p2 = ToB2(origin + dir * length);
    scan.broadPhase->RayCast(&scan, input);
    // A ray that starts inside a collider hits that one. Which one of several, OverlapPoint says.
    if (scan.endedEarly || scan.holders > 1) {
        // A hit at fraction 0 may have stopped the walk before it met a collider holding the
        // origin, so the point test settles it. If that finds none, the ordinary hit below is
        // used.
        if (Collider2D* inside = OverlapPoint(origin, layerMask)) return startsInside(inside);
    } else if (scan.holders == 1) {
        return startsInside(scan.holder);
    }
    if (!scan.best) return hit;
    hit.collider = scan.best;
    hit.point = FromB2(scan.point);
    hit.normal = FromB2(scan.normal);
    hit.fraction = scan.fraction;
    hit.distance = scan.fraction * length;
    // Turns the fraction of the capped ray into one of the distance asked for: for 200000 the ray
    // is 100000 long, so a hit halfway is at 50000 and the fraction becomes 0.25. For an infinite
    // distance it stays a fraction of the capped length.
    if (std::isfinite(distance)) hit.fraction = hit.distance / distance;
    return hit;
}

}  // namespace pellora
