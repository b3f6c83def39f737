// 2D physics through the engine: contacts, body types, ray casts, activation, time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Time.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/ContactListener.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsSystem.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace pellora {

// Writes down every contact its object's colliders report, with the other collider's tag.
class ContactRecorder : public Behaviour, public ContactListener {
public:
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("TriggerEnter " + other.tag()); }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("TriggerExit " + other.tag()); }
    void OnCollisionEnter2D(Collider2D& other) override { events.push_back("CollisionEnter " + other.tag()); }
    void OnCollisionExit2D(Collider2D& other) override { events.push_back("CollisionExit " + other.tag()); }
};
PELLORA_REGISTER_COMPONENT(ContactRecorder)

// On its first contact, gives its object a recorder of its own.
class RecorderAdder : public Behaviour, public ContactListener {
public:
    ContactRecorder* added = nullptr;
    void OnCollisionEnter2D(Collider2D&) override {
        if (!added) added = gameObject().AddComponent<ContactRecorder>();
    }
};
PELLORA_REGISTER_COMPONENT(RecorderAdder)

namespace {

using Events = std::vector<std::string>;

class PhysicsTest : public test::EngineTest {
protected:
    PhysicsTest() : EngineTest("play") {}

    GameObject* Box(const std::string& name, Vector2 pos, Vector2 size, const std::string& tag = "Untagged",
                    const std::string& layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->SetLayer(LayerMask::NameToLayer(layer));
        go->transform().SetPosition(pos);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    Rigidbody2D* Body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    // Steps until the predicate holds or the time runs out; returns whether it held.
    template <typename F>
    bool Until(F&& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

TEST_F(PhysicsTest, TriggerAndCollisionContactsReachBothObjectsWithTheOtherTag) {
    // A falling player passes through a trigger platform, then lands on a solid pickup.
    GameObject* player = Box("Player", {0, 3}, {0.5f, 0.5f}, "Player");
    Body(player);
    auto* playerLog = player->AddComponent<ContactRecorder>();
    GameObject* platform = Box("Platform", {0, 1.5f}, {2, 0.2f}, "Platform", "Platform");
    platform->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* platformLog = platform->AddComponent<ContactRecorder>();
    GameObject* pickup = Box("Pickup", {0, -1}, {4, 0.5f}, "Pickup");
    auto* pickupLog = pickup->AddComponent<ContactRecorder>();

    ASSERT_TRUE(Until([&] { return playerLog->events.size() >= 3; }));
    EXPECT_EQ(playerLog->events,
              (Events{"TriggerEnter Platform", "TriggerExit Platform", "CollisionEnter Pickup"}));
    EXPECT_EQ(platformLog->events, (Events{"TriggerEnter Player", "TriggerExit Player"}));
    EXPECT_EQ(pickupLog->events, (Events{"CollisionEnter Player"}));

    // The player rests on the pickup; deactivating the pickup ends the contact for the player.
    Frames(30);
    EXPECT_NEAR(player->transform().position().y, -0.5f, 0.05f);
    EXPECT_FALSE(player->GetComponent<Rigidbody2D>()->IsAwake());
    pickup->SetActive(false);
    Frames(10);
    EXPECT_EQ(playerLog->events.back(), "CollisionExit Pickup");
    EXPECT_LT(player->transform().position().y, -0.55f);  // falling again
}

TEST_F(PhysicsTest, ListenersAddedAfterContactsBeganAreHeardAsWell) {
    // The player hears nothing while it passes the platform, then gains listeners: one before it
    // lands, and one from a handler during that landing's delivery (it hears that same landing).
    GameObject* player = Box("Player", {0, 3}, {0.5f, 0.5f}, "Player");
    Body(player);
    Box("Platform", {0, 1.5f}, {2, 0.2f}, "Platform", "Platform")
        ->GetComponent<BoxCollider2D>()
        ->SetIsTrigger(true);
    Box("Pickup", {0, -1}, {4, 0.5f}, "Pickup");
    ASSERT_TRUE(Until([&] { return player->transform().position().y < 1.0f; }));

    auto* adder = player->AddComponent<RecorderAdder>();
    ASSERT_TRUE(Until([&] { return adder->added != nullptr; }));
    EXPECT_EQ(adder->added->events, (Events{"CollisionEnter Pickup"}));
}

TEST_F(PhysicsTest, SwitchingAStaticBodyToDynamicMakesItFall) {
    GameObject* platform = Box("Platform", {0, 0}, {1, 0.2f}, "Platform");
    Rigidbody2D* rb = Body(platform, RigidbodyType2D::Static);
    Frames(30);
    EXPECT_EQ(platform->transform().position().y, 0.0f);
    EXPECT_EQ(rb->velocity(), Vector2{});

    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Frames(30);  // 0.5 s: about g t^2 / 2 = 1.2 m
    EXPECT_LT(platform->transform().position().y, -1.0f);
    EXPECT_LT(rb->velocity().y, -4.0f);

    rb->SetBodyType(RigidbodyType2D::Kinematic);  // keeps its velocity, no gravity
    float vy = rb->velocity().y;
    Frames(10);
    EXPECT_FLOAT_EQ(rb->velocity().y, vy);

    // The steps read no clock: the program's b2Timer stands in for the library's, so the profile
    // Box2D fills while solving a moving body stays zero.
    const b2Profile& profile = PhysicsSystem::Current().world().GetProfile();
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
}

TEST_F(PhysicsTest, RayFindsTheClosestColliderOfTheMaskIncludingTriggersAndFromInside) {
    Box("Near", {0, -1}, {1, 0.2f}, "Obstacle", "Obstacle");  // closer, other layer
    GameObject* trigger = Box("Far", {0, -2}, {1, 0.2f}, "Platform", "Platform");
    trigger->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Box("Farther", {0, -3}, {1, 0.2f}, "Platform", "Platform");
    int platforms = LayerMask::GetMask({"Platform"});

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, Vector2::Down(), 5, platforms);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
    EXPECT_NEAR(hit.point.y, -1.9f, 1e-4f);

    hit = Physics2D::Raycast({0, 0}, Vector2::Down(), 5);  // every layer: the nearest one
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, Vector2::Down(), 1.5f, platforms));  // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, Vector2::Up(), 5, platforms));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, Vector2::Down(), 5, 0));

    hit = Physics2D::Raycast({0.2f, -2.05f}, Vector2::Down(), 5, platforms);  // starts inside "Far"
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.normal, (Vector2{0, 1}));
}

// A ray cast the plain way: the inside test on its own, then b2World::RayCast.
RaycastHit2D PlainRay(Vector2 origin, Vector2 direction, float distance, int mask) {
    PhysicsSystem& physics = PhysicsSystem::Current();
    physics.SyncTransforms();
    RaycastHit2D hit;
    Vector2 dir = direction.Normalized();
    if (!(distance >= 0) || (dir.x == 0 && dir.y == 0)) return hit;
    if (Collider2D* inside = physics.OverlapPoint(origin, mask)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = dir * -1.0f;
        return hit;
    }
    float length = std::min(distance, 100000.0f);
    if (length == 0) return hit;
    struct Cast : b2RayCastCallback {
        int mask;
        Collider2D* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (!((static_cast<unsigned>(mask) >> static_cast<unsigned>(c->layer())) & 1u)) return -1;
            best = c, point = p, normal = n, fraction = frac;
            return frac;
        }
    } cast;
    cast.mask = mask;
    Vector2 end = origin + dir * length;
    physics.world().RayCast(&cast, {origin.x, origin.y}, {end.x, end.y});
    if (!cast.best) return hit;
    hit.collider = cast.best;
    hit.point = {cast.point.x, cast.point.y};
    hit.normal = {cast.normal.x, cast.normal.y};
    hit.distance = cast.fraction * length;
    hit.fraction = std::isfinite(distance) ? hit.distance / distance : cast.fraction;
    return hit;
}

TEST_F(PhysicsTest, RaysAnswerBitForBitAsThePlainInsideTestAndWorldRayCast) {
    // A seeded jumble of turned boxes and circles that overlap, on three layers, some triggers,
    // some falling onto the others; rays from inside none, one or several of them, from their
    // centres and corners, of every length and mask.
    std::mt19937 rng(20);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const char* layers[] = {"Default", "Platform", "Obstacle"};
    std::vector<GameObject*> shapes;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Shape" + std::to_string(i));
        go->SetLayer(LayerMask::NameToLayer(layers[i % 3]));
        go->transform().SetPosition(Vector3{uniform(-6, 6), uniform(-6, 6), 0});
        go->transform().SetLocalRotation(i % 4 == 0 ? 0.0f : uniform(0, 360));
        Collider2D* collider;
        if (i % 5 == 4) {
            auto* circle = go->AddComponent<CircleCollider2D>();
            circle->SetRadius(uniform(0.2f, 1.5f));
            collider = circle;
        } else {
            auto* box = go->AddComponent<BoxCollider2D>();
            box->SetSize({uniform(0.2f, 3), uniform(0.2f, 3)});
            collider = box;
        }
        collider->SetIsTrigger(i % 3 == 1);
        if (i % 7 == 0) Body(go);
        shapes.push_back(go);
    }
    const int masks[] = {-1, LayerMask::GetMask({"Platform"}), LayerMask::GetMask({"Default", "Obstacle"}),
                         0};
    const float lengths[] = {0.0f, 0.5f, 4.0f, 30.0f, std::numeric_limits<float>::infinity()};
    int inside = 0, hits = 0;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 400; ++i) {
            Vector2 origin{uniform(-8, 8), uniform(-8, 8)};
            if (i % 4 == 0) origin = shapes[i % shapes.size()]->transform().position().xy();
            if (i % 4 == 1)
                origin = shapes[i % shapes.size()]->transform().TransformPoint({0.1f, 0.1f, 0}).xy();
            Vector2 direction = i % 8 == 2 ? Vector2{0, -1} : Vector2{uniform(-1, 1), uniform(-1, 1)};
            float distance = lengths[i % 5];
            int mask = masks[(i / 5) % 4];
            RaycastHit2D got = Physics2D::Raycast(origin, direction, distance, mask);
            RaycastHit2D want = PlainRay(origin, direction, distance, mask);
            SCOPED_TRACE("round " + std::to_string(round) + " ray " + std::to_string(i));
            ASSERT_EQ(got.collider.Get(), want.collider.Get());
            EXPECT_EQ(got.point, want.point);
            EXPECT_EQ(got.normal, want.normal);
            EXPECT_EQ(got.distance, want.distance);
            EXPECT_EQ(got.fraction, want.fraction);
            if (want && want.distance == 0) ++inside;
            if (want && want.distance > 0) ++hits;
        }
        Frames(20);
    }
    // The jumble gave both kinds of answer plenty of times.
    EXPECT_GT(inside, 200);
    EXPECT_GT(hits, 200);
}

// Rays from a point on a circle's edge, or just outside it by rounding, heading into it: a hit at
// distance 0, which ends the broad phase's walk, possibly before the box that holds the point was
// met. The answer is the plain inside test's (the box), whichever order the two were made in.
TEST_F(PhysicsTest, ARayFromACirclesEdgeIntoItAnswersAsThePlainInsideTest) {
    int rays = 0;
    for (int boxFirst = 0; boxFirst < 2; ++boxFirst) {
        for (int turn = 0; turn < 64; ++turn) {
            const Vector2 direction{std::cos(0.1f * static_cast<float>(turn)),
                                    std::sin(0.1f * static_cast<float>(turn))};
            std::vector<GameObject*> made;
            if (boxFirst) made.push_back(Box("Holder", {0, 0}, {2, 2}));
            GameObject* circle = GameObject::Create("Circle");
            circle->transform().SetPosition(direction);  // its edge passes through (0, 0)
            circle->AddComponent<CircleCollider2D>()->SetRadius(1);
            made.push_back(circle);
            if (!boxFirst) made.push_back(Box("Holder", {0, 0}, {2, 2}));
            for (float length : {std::numeric_limits<float>::infinity(), 1e4f, 30.0f}) {
                SCOPED_TRACE("turn " + std::to_string(turn) + ", box made " + (boxFirst ? "first" : "last") +
                             ", length " + std::to_string(length));
                RaycastHit2D got = Physics2D::Raycast({0, 0}, direction, length);
                RaycastHit2D want = PlainRay({0, 0}, direction, length, -1);
                ASSERT_TRUE(want);
                EXPECT_EQ(got.collider.Get(), want.collider.Get())
                    << got.collider->gameObject().name() << " instead of "
                    << want.collider->gameObject().name();
                EXPECT_EQ(got.distance, 0);
                EXPECT_EQ(got.normal, want.normal);
                ++rays;
            }
            for (GameObject* go : made) DestroyImmediate(go);
        }
    }
    EXPECT_EQ(rays, 384);
}

TEST_F(PhysicsTest, ADeactivatedBodyNeitherFallsNorCollidesAndComesBackWithItsType) {
    GameObject* box = Box("Box", {0, 0}, {1, 1});
    Rigidbody2D* rb = Body(box);
    auto* log = box->AddComponent<ContactRecorder>();
    GameObject* wall = Box("Wall", {0, 5}, {1, 1}, "Platform");
    Rigidbody2D* wallBody = Body(wall, RigidbodyType2D::Static);

    box->SetActive(false);
    wall->SetActive(false);
    Frames(30);
    EXPECT_EQ(box->transform().position().y, 0.0f);
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, Vector2::Down(), 20));

    // Moved while inactive onto the ground: no contact, no fall while inactive.
    Box("Ground", {0, -3}, {4, 1}, "Pickup");
    box->transform().SetPosition(Vector3{0, -2.3f, 0});
    Frames(10);
    EXPECT_TRUE(log->events.empty());

    box->SetActive(true);
    wall->SetActive(true);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(wallBody->bodyType(), RigidbodyType2D::Static);
    Frames(10);
    EXPECT_EQ(log->events, (Events{"CollisionEnter Pickup"}));
    EXPECT_NEAR(box->transform().position().y, -2.0f, 0.05f);
    EXPECT_EQ(wall->transform().position().y, 5.0f);
    RaycastHit2D hit = Physics2D::Raycast({0, 10}, Vector2::Down(), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodies) {
    GameObject* box = Box("Box", {0, 0}, {1, 1});
    Rigidbody2D* rb = Body(box);
    Frames(5);
    float y = box->transform().position().y;
    Vector2 v = rb->velocity();
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(box->transform().position().y, y);
    EXPECT_EQ(rb->velocity(), v);
    Time::SetTimeScale(1);
    Frames(5);
    EXPECT_LT(box->transform().position().y, y);
}

TEST_F(PhysicsTest, MovingTheTransformFromCodeMovesTheBody) {
    GameObject* platform = Box("Platform", {0, 0}, {1, 0.2f}, "Platform", "Platform");
    Body(platform, RigidbodyType2D::Static);
    GameObject* loose = Box("Loose", {0, 0}, {1, 0.2f}, "Platform", "Platform");  // no body: static
    Frames(1);
    platform->transform().SetPosition(Vector3{5, 1, 0});
    loose->transform().SetPosition(Vector3{-5, 1, 0});
    for (float x : {5.0f, -5.0f}) {
        RaycastHit2D hit = Physics2D::Raycast({x, 3}, Vector2::Down(), 5);
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit.point.y, 1.1f, 1e-4f);
    }
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, Vector2::Down(), 5));

    // A dynamic body teleported by code keeps falling from its new place.
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    Body(ball);
    Frames(10);
    ball->transform().SetPosition(Vector3{5, 3, 0});
    Frames(60);
    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 1.1f + 0.25f, 0.05f);
}

TEST_F(PhysicsTest, RaysBetweenStepsSeeEveryMoveOfACollidersTransformOrItsAncestors) {
    // Ray casts skip looking at transforms when none that the world follows has moved: each way of
    // moving a collider must still count, however many rays were cast in between.
    GameObject* platform = Box("Platform", {0, 0}, {1, 0.2f}, "Platform", "Platform");
    GameObject* holder = GameObject::Create("Holder");  // no collider of its own when it gains the platform
    Frames(1);
    auto hitY = [](float x) {
        RaycastHit2D hit = Physics2D::Raycast({x, 5}, Vector2::Down(), 10);
        return hit ? hit.point.y : -100.0f;
    };
    EXPECT_NEAR(hitY(0), 0.1f, 1e-4f);
    EXPECT_NEAR(hitY(0), 0.1f, 1e-4f);
    platform->transform().SetPosition(Vector3{0, 1, 0});  // its own transform
    EXPECT_NEAR(hitY(0), 1.1f, 1e-4f);
    platform->transform().SetParent(&holder->transform());  // under a parent nothing followed before
    holder->transform().SetPosition(Vector3{3, 2, 0});
    EXPECT_NEAR(hitY(0), -100.0f, 1e-4f);
    EXPECT_NEAR(hitY(3), 3.1f, 1e-4f);
    platform->GetComponent<BoxCollider2D>()->SetSize({1, 1});  // its shape, nothing moved
    EXPECT_NEAR(hitY(3), 3.5f, 1e-4f);
    holder->transform().SetLocalScale({1, 2, 1});  // at y 2 + 1 * 2, half as high again
    EXPECT_NEAR(hitY(3), 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, AColliderJoinsTheNearestBodyAboveItAsBodiesComeAndGo) {
    // Group > Middle > Spike (the collider); bodies arrive and leave above it after it was built.
    GameObject* group = GameObject::Create("Group");
    GameObject* middle = GameObject::Create("Middle");
    middle->transform().SetParent(&group->transform());
    GameObject* spike = Box("Spike", {0, 0}, {1, 1});
    spike->transform().SetParent(&middle->transform());
    auto* collider = spike->GetComponent<BoxCollider2D>();
    Frames(1);
    ASSERT_EQ(collider->attachedRigidbody(), nullptr);

    // Many bodies elsewhere in the same frame as the one above it.
    for (int i = 0; i < 20; ++i) Body(Box("Other" + std::to_string(i), {10.0f + 2 * i, 0}, {1, 1}));
    Rigidbody2D* groupBody = Body(group, RigidbodyType2D::Static);
    Frames(1);
    EXPECT_EQ(collider->attachedRigidbody(), groupBody);

    // With nothing moved since the last ray, the next ray alone (no step) finds the collider joined
    // to a body added in between.
    Physics2D::Raycast({0, 5}, Vector2::Down(), 20);
    Rigidbody2D* middleBody = Body(middle, RigidbodyType2D::Static);
    Physics2D::Raycast({0, 5}, Vector2::Down(), 20);
    EXPECT_EQ(collider->attachedRigidbody(), middleBody);

    Destroy(middleBody);
    Frames(2);
    EXPECT_EQ(collider->attachedRigidbody(), groupBody);

    // Moves with the body it joined.
    groupBody->SetBodyType(RigidbodyType2D::Dynamic);
    Frames(30);
    EXPECT_LT(spike->transform().position().y, -1.0f);
    RaycastHit2D hit = Physics2D::Raycast({0, 5}, Vector2::Down(), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.Get(), collider);
    EXPECT_NEAR(hit.point.y, spike->transform().position().y + 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, SceneFileSetsGravityBodiesAndChildCollidersThatMoveWithTheirBody) {
    engine->LoadSceneNow("Falling");
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -2}));
    GameObject* ball = GameObject::Find("Ball");
    auto* log = ball->GetComponent<ContactRecorder>();
    ASSERT_TRUE(Until([&] { return !log->events.empty(); }));
    EXPECT_EQ(log->events, (Events{"CollisionEnter Platform"}));

    // The spike is a trigger on a child of the group's body; it follows the group and its own moves.
    GameObject* group = GameObject::Find("Group");
    RaycastHit2D hit = Physics2D::Raycast({4, 2}, Vector2::Down(), 5, LayerMask::GetMask({"Obstacle"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->tag(), "Obstacle");
    EXPECT_EQ(hit.collider->attachedRigidbody(), group->GetComponent<Rigidbody2D>());
    group->transform().SetPosition(Vector3{-3, 0, 0});
    GameObject::Find("Group/Spike")->transform().SetLocalPosition({-1, 0, 0});
    EXPECT_FALSE(Physics2D::Raycast({4, 2}, Vector2::Down(), 5, LayerMask::GetMask({"Obstacle"})));
    hit = Physics2D::Raycast({-4, 2}, Vector2::Down(), 5, LayerMask::GetMask({"Obstacle"}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-4f);

    engine->LoadSceneNow("Falling");  // a reload starts afresh
    EXPECT_NEAR(GameObject::Find("Ball")->transform().position().y, 2.0f, 1e-6f);
}

}  // namespace
}  // namespace pellora
