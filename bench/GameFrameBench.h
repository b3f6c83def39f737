/*
 * Runs one long-lived game that the frame benchmarks share and rebuilds its current scene without
 * the engine, so that both can be timed on like work. Game() builds and warms the game on first
 * use, and Render() and RawScene reach the engine through it. RawScene takes its snapshot once, in
 * its constructor: active box colliders become Box2D fixtures, and drawn sprites become texture
 * rectangles. Its Frame() then steps and draws that fixed snapshot, so later movement in the game
 * does not reach it.
 */
#pragma once
// What the frame benchmarks share: the running game warmed up to its steady state, and the raw
// baseline of its world (its colliders on a plain Box2D world, its sprites as plain SDL copies).
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <vector>

#include "RunningGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsSystem.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace pellora::bench {

// Long enough for the path, the pool and the camera to be in their steady state.
constexpr int kWarmUpFrames = 600;

// The static local is built on the first call, which pays for 600 frames of 1/60 s, or 10 s of
// play. Later calls return the same game, so frames run by one benchmark move on the scene the
// next one meets.
inline RunningGame& Game() {
    static RunningGame* game = [] {
        auto* g = new RunningGame(7);
        for (int i = 0; i < kWarmUpFrames; ++i) g->Frame();
        return g;
    }();
    return *game;
}

inline RenderSystem& Render() {
    return *Game().engine->GetSystem<RenderSystem>();
}

// Without a main camera the clear falls back to black.
inline void ClearScreen(SDL_Renderer* renderer) {
    Camera* camera = Camera::main();
    Color bg = camera ? camera->backgroundColor : Color::Black();
    SDL_SetRenderDrawColor(renderer, bg.R8(), bg.G8(), bg.B8(), 255);
    SDL_RenderClear(renderer);
}

// The scene of this moment, without the engine: a Box2D world of its colliders and the draw calls
// of its sprites.
struct RawScene {
    b2World world{{PhysicsSystem::kDefaultGravity.x, PhysicsSystem::kDefaultGravity.y}};
    // The texture is borrowed from the sprite; RawScene does not destroy it.
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect dst;
        SDL_RendererFlip flip;
        Color color;
    };
    std::vector<Copy> copies;
    // Simulated time not yet stepped, carried from one Frame() to the next.
    double accumulator = 0;

    RawScene() {
        world.SetGravity({Physics2D::gravity().x, Physics2D::gravity().y});
        // One body per rigidbody, so that colliders attached to the same one become fixtures of a
        // single body.
        std::map<Rigidbody2D*, b2Body*> bodies;
        std::vector<BoxCollider2D*> boxes;
        for (GameObject* root : Game().engine->activeScene().roots())
            for (BoxCollider2D* box : root->GetComponentsInChildren<BoxCollider2D>()) boxes.push_back(box);
        for (BoxCollider2D* box : boxes) {
            if (!box->isActiveAndEnabled()) continue;
            Rigidbody2D* rb = box->attachedRigidbody();
            // A reference into the map: null the first time a rigidbody is met, and filled by
            // CreateBody below.
            b2Body*& body = bodies[rb];
            const Vector3 at = rb ? rb->transform().position() : box->transform().position();
            // Colliders without a rigidbody share the null key, so the second test gives each its
            // own static body instead of reusing the previous one.
            if (!body || !rb) {
                b2BodyDef def;
                def.position = {at.x, at.y};
                if (rb) {
                    def.type = rb->bodyType() == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                               : rb->bodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                              : b2_staticBody;
                    def.gravityScale = rb->gravityScale();
                    def.fixedRotation = true;
                }
                body = world.CreateBody(&def);
            }
            const Vector3 p = box->transform().position();
            const Vector3 s = box->transform().lossyScale();
            b2PolygonShape shape;
            // SetAsBox takes half extents, and the absolute scale keeps them positive for mirrored
            // objects: size 2 at scale -0.5 gives 0.5. The centre is relative to the body's
            // origin.
            shape.SetAsBox(box->size().x * std::fabs(s.x) / 2, box->size().y * std::fabs(s.y) / 2,
                           {p.x - at.x + box->offset().x, p.y - at.y + box->offset().y}, 0);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1;
            fixture.isSensor = box->isTrigger();
            body->CreateFixture(&fixture);
        }
        // The renderers' own order and culling, replayed as plain copies.
        Render().DrawWorld();
        Camera* camera = Camera::main();
        const float ppu = camera->pixelsPerUnit();
        const Vector3 cam = camera->transform().position();
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        for (SpriteRenderer* r : Render().drawOrder()) {
            if (!r->sprite || r->color.a <= 0 || !r->sprite->Texture()) continue;
            const Vector3 p = r->transform().position();
            const Vector3 s = r->transform().lossyScale();
            const float sw = r->sprite->worldSize().x * std::fabs(s.x) * ppu;
            const float sh = r->sprite->worldSize().y * std::fabs(s.y) * ppu;
            // Flipping mirrors the pivot too: 0.2 from the left becomes 0.8.
            const float px = s.x < 0 ? 1 - r->sprite->pivot().x : r->sprite->pivot().x;
            const float py = r->sprite->pivot().y;
            // World y points up and screen y down, hence the opposite signs. On a 540x960 screen,
            // a 100x100 pixel sprite centred on the camera with pivot 0.5 lands at (220, 430).
            SDL_FRect dst{(p.x - cam.x) * ppu + w / 2 - px * sw, h / 2 - (p.y - cam.y) * ppu - (1 - py) * sh,
                          sw, sh};
            if (dst.x > w || dst.y > h || dst.x + sw < 0 || dst.y + sh < 0) continue;
            copies.push_back(
                {r->sprite->Texture(), dst, s.x < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, r->color});
        }
    }

    void Frame(SDL_Renderer* renderer) {
        accumulator += RunningGame::kFrame;
        // Frames of 1/60 s feed steps of 0.02 s, so six frames from zero run 0, 1, 1, 1, 1 and 1
        // steps. The tolerance keeps rounding from delaying a step that is due exactly.
        while (accumulator >= 0.02 - 1e-7) {
            accumulator -= 0.02;
            world.Step(0.02f, PhysicsSystem::kVelocityIterations, PhysicsSystem::kPositionIterations);
        }
        ClearScreen(renderer);
        for (const Copy& c : copies) {
            // Colour and alpha modulation belong to the texture, so they are set again before each
            // copy, as sprites may share one.
            SDL_SetTextureColorMod(c.texture, c.color.R8(), c.color.G8(), c.color.B8());
            SDL_SetTextureAlphaMod(c.texture, c.color.A8());
            if (c.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dst);
            else
                SDL_RenderCopyExF(renderer, c.texture, nullptr, &c.dst, 0, nullptr, c.flip);
        }
    }
};

}  // namespace pellora::bench
