// The physics step of 60 bodies through the engine's 2D physics (transform sync, Box2D step, pose
// write-back, contact delivery) against the same bodies stepped on raw Box2D. Each iteration
// drops 60 boxes onto a ground and runs 2 s of steps (falling, landing, settling into piles).
// Target: the engine at most 1.5 times raw Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/PhysicsSystem.h"
#include "platform/physics2d/Rigidbody2D.h"

using namespace pellora;

namespace {
constexpr int kBodies = 60;
constexpr int kSteps = 100;
constexpr float kDt = 0.02f;

// A grid six wide: x runs from -3.75 to 3.75 in steps of 1.5, and rows rise by 1.2 from y = 1.
// Integer division picks the row, so box 59 is in column 5, row 9, at (3.75, 11.8). Boxes 0.8 wide
// therefore start apart.
b2Vec2 Start(int i) {
    return {static_cast<float>(i % 6) * 1.5f - 3.75f, 1.0f + static_cast<float>(i / 6) * 1.2f};
}

// Each iteration builds a new world with the clock paused, since the boxes of the last one have
// already fallen.
void BM_RawBox2D(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        b2World world({0, -9.81f});
        b2BodyDef groundDef;
        // With a half height of 0.5, this puts the ground's top at y = 0. The body keeps Box2D's
        // default type, static.
        groundDef.position = {0, -0.5f};
        b2Body* ground = world.CreateBody(&groundDef);
        b2PolygonShape groundBox;
        groundBox.SetAsBox(10, 0.5f);
        b2FixtureDef groundFixture;
        groundFixture.shape = &groundBox;
        groundFixture.friction = 0.4f;
        ground->CreateFixture(&groundFixture);
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = Start(i);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            // Half extents, matching the full size of 0.8 given to the engine's colliders;
            // likewise the ground's 10 by 0.5 against 20 by 1.
            box.SetAsBox(0.4f, 0.4f);
            b2FixtureDef fd;
            fd.shape = &box;
            // Mass comes from density times area: 0.8 x 0.8 x 1 = 0.64.
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s)
            world.Step(kDt, PhysicsSystem::kVelocityIterations, PhysicsSystem::kPositionIterations);
        // Box2D puts new bodies at the head of its list, so this reads the last box created, as
        // the engine's run does with its last object.
        benchmark::DoNotOptimize(world.GetBodyList()->GetPosition());
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

// One engine serves all iterations, so only the objects are created and destroyed around the timed
// steps.
void BM_EnginePhysics(benchmark::State& state) {
    Engine engine;
    PhysicsSystem& physics = PhysicsSystem::Current();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> objects;
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition(Vector3{0, -0.5f, 0});
        ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        objects.push_back(ground);
        for (int i = 0; i < kBodies; ++i) {
            GameObject* go = GameObject::Create("Box");
            go->transform().SetPosition(Vector3{Start(i).x, Start(i).y, 0});
            go->AddComponent<Rigidbody2D>();
            go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
            objects.push_back(go);
        }
        physics.SyncTransforms();  // shapes are built lazily; building is set-up, not stepping
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) physics.Simulate(kDt);
        benchmark::DoNotOptimize(objects.back()->transform().position());
        state.PauseTiming();
        // Removed at once and untimed, so that the next iteration does not step this one's bodies
        // as well.
        for (GameObject* go : objects) DestroyImmediate(go);
        state.ResumeTiming();
    }
    // An item is one step of the whole world, not one body.
    state.SetItemsProcessed(state.iterations() * kSteps);
}
}  // namespace

// The reported time covers a full iteration of 100 steps; divide by 100 for the cost of one.
BENCHMARK(BM_RawBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnginePhysics)->Unit(benchmark::kMicrosecond);
