// The game's frame with the interface drawn: the main scene in a run (the HUD over the world,
// the other panels hidden), headless on the software renderer at 540x960.
//   BM_GameFrameWithCanvas  logic, physics, the world and the canvas drawn, as a window frame does.
//   BM_RawFrameWithCanvas   the baseline: the same colliders on a raw Box2D world and raw SDL copies
//                           of the same sprites, plus raw copies of the HUD's pictures and of its
//                           texts rendered once, taken afresh (untimed) at every frame of the game.
//                           Target: the frame with the canvas at most 1.3x.
//   BM_CanvasOnly, BM_RawCanvasOnly  the canvas's own share: the HUD alone, and its raw copies.
// (The world part of the baseline is the one of bench_frame.)
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <memory>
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
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasSystem.h"
#include "platform/widgets/FontLibrary.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetLayout.h"

namespace {

using namespace pellora;
using pellora::bench::RunningGame;

constexpr int kWarmUpFrames = 600;

RunningGame& Game() {
    static RunningGame* game = [] {
        auto* g = new RunningGame(7);
        for (int i = 0; i < kWarmUpFrames; ++i) g->Frame();
        return g;
    }();
    return *game;
}

RenderSystem& Render() {
    return *Game().engine->GetSystem<RenderSystem>();
}
CanvasSystem& Canvases() {
    return *Game().engine->GetSystem<CanvasSystem>();
}

void ClearScreen(SDL_Renderer* renderer) {
    Camera* camera = Camera::main();
    Color bg = camera ? camera->backgroundColor : Color::Black();
    SDL_SetRenderDrawColor(renderer, bg.R8(), bg.G8(), bg.B8(), 255);
    SDL_RenderClear(renderer);
}

// The scene of this moment, without the engine: a Box2D world of its colliders and the draw calls
// of its sprites.
struct RawScene {
    b2World world{{PhysicsSystem::kDefaultGravity.x, PhysicsSystem::kDefaultGravity.y}};
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect dst;
        SDL_RendererFlip flip;
        Color color;
    };
    std::vector<Copy> copies;
    double accumulator = 0;

    RawScene() {
        world.SetGravity({Physics2D::gravity().x, Physics2D::gravity().y});
        std::map<Rigidbody2D*, b2Body*> bodies;
        std::vector<BoxCollider2D*> boxes;
        for (GameObject* root : Game().engine->activeScene().roots())
            for (BoxCollider2D* box : root->GetComponentsInChildren<BoxCollider2D>()) boxes.push_back(box);
        for (BoxCollider2D* box : boxes) {
            if (!box->isActiveAndEnabled()) continue;
            Rigidbody2D* rb = box->attachedRigidbody();
            b2Body*& body = bodies[rb];
            const Vector3 at = rb ? rb->transform().position() : box->transform().position();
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
            const float px = s.x < 0 ? 1 - r->sprite->pivot().x : r->sprite->pivot().x;
            const float py = r->sprite->pivot().y;
            SDL_FRect dst{(p.x - cam.x) * ppu + w / 2 - px * sw, h / 2 - (p.y - cam.y) * ppu - (1 - py) * sh,
                          sw, sh};
            if (dst.x > w || dst.y > h || dst.x + sw < 0 || dst.y + sh < 0) continue;
            copies.push_back(
                {r->sprite->Texture(), dst, s.x < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, r->color});
        }
    }

    void Frame(SDL_Renderer* renderer) {
        accumulator += RunningGame::kFrame;
        while (accumulator >= 0.02 - 1e-7) {
            accumulator -= 0.02;
            world.Step(0.02f, PhysicsSystem::kVelocityIterations, PhysicsSystem::kPositionIterations);
        }
        ClearScreen(renderer);
        for (const Copy& c : copies) {
            SDL_SetTextureColorMod(c.texture, c.color.R8(), c.color.G8(), c.color.B8());
            SDL_SetTextureAlphaMod(c.texture, c.color.A8());
            if (c.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dst);
            else
                SDL_RenderCopyExF(renderer, c.texture, nullptr, &c.dst, 0, nullptr, c.flip);
        }
    }
};

// The canvas of this moment as plain copies: every visible picture, and every visible text as a
// texture rendered once, where the canvas puts them.
struct RawCanvas {
    std::vector<RawScene::Copy> copies;
    std::vector<SDL_Texture*> owned;

    RawCanvas() {
        for (GameObject* root : Game().engine->activeScene().roots())
            if (root->GetComponent<Canvas>()) Visit(*root);
    }
    ~RawCanvas() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    }
    void Visit(GameObject& go) {
        if (!go.activeInHierarchy()) return;
        LayoutNode node;
        if (WidgetLayout::Resolve(go, node) && !node.rect.Empty()) {
            const SDL_FRect rect{node.rect.x, node.rect.y, node.rect.w, node.rect.h};
            if (auto* image = go.GetComponent<Image>(); image && image->color.a > 0 && image->sprite)
                copies.push_back({image->sprite->Texture(), rect, SDL_FLIP_NONE, image->color});
            if (auto* text = go.GetComponent<Text>(); text && text->color.a > 0 && !text->text.empty()) {
                const int px = static_cast<int>(std::lround(text->fontSize * node.pixelsPerUnit.y));
                TTF_Font* font = FontLibrary::ForText(text->font, px, text->text);
                SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
                    font, text->text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(rect.w));
                SDL_Texture* t = SDL_CreateTextureFromSurface(Window::renderer(), s);
                owned.push_back(t);
                copies.push_back({t,
                                  {rect.x + (rect.w - s->w) / 2, rect.y + (rect.h - s->h) / 2,
                                   static_cast<float>(s->w), static_cast<float>(s->h)},
                                  SDL_FLIP_NONE,
                                  text->color});
                SDL_FreeSurface(s);
            }
        }
        for (Transform* child : go.transform().children()) Visit(child->gameObject());
    }
    void Frame(SDL_Renderer* renderer) {
        for (const auto& c : copies) {
            SDL_SetTextureColorMod(c.texture, c.color.R8(), c.color.G8(), c.color.B8());
            SDL_SetTextureAlphaMod(c.texture, c.color.A8());
            SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dst);
        }
    }
};

// Both run the same number of frames, 10 s of play each, so they see scenes alike on average (the
// visible sprites change as the path climbs).
constexpr int kFrames = 600;

void BM_GameFrameWithCanvas(benchmark::State& state) {
    RunningGame& game = Game();
    SDL_Renderer* renderer = Window::renderer();
    double sprites = 0;
    for (auto _ : state) {
        game.Frame();
        ClearScreen(renderer);
        Render().DrawWorld();
        Canvases().Render(renderer);
        sprites += static_cast<double>(Render().spritesDrawn());
    }
    state.counters["sprites"] = sprites / static_cast<double>(state.iterations());
    state.counters["deaths"] = static_cast<double>(game.deaths);
}
BENCHMARK(BM_GameFrameWithCanvas)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The baseline follows the running game: before each timed frame (untimed) the game moves on one
// frame and the raw copy of that moment is taken, so both measure the same kind of scenes.
void BM_RawFrameWithCanvas(benchmark::State& state) {
    RunningGame& game = Game();
    SDL_Renderer* renderer = Window::renderer();
    double accumulator = 0, sprites = 0, canvasCopies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Frame();
        auto raw = std::make_unique<RawScene>();
        auto canvas = std::make_unique<RawCanvas>();
        raw->accumulator = accumulator;
        state.ResumeTiming();
        raw->Frame(renderer);
        canvas->Frame(renderer);
        state.PauseTiming();
        accumulator = raw->accumulator;
        sprites += static_cast<double>(raw->copies.size());
        canvasCopies += static_cast<double>(canvas->copies.size());
        raw.reset();
        canvas.reset();
        state.ResumeTiming();
    }
    state.counters["sprites"] = sprites / static_cast<double>(state.iterations());
    state.counters["canvasCopies"] = canvasCopies / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawFrameWithCanvas)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace

namespace {

// The canvas's own share of the frame: the HUD drawn alone, against its raw copies.
void BM_CanvasOnly(benchmark::State& state) {
    Game();
    SDL_Renderer* renderer = pellora::Window::renderer();
    for (auto _ : state) Canvases().Render(renderer);
}
BENCHMARK(BM_CanvasOnly)->Unit(benchmark::kMicrosecond);

void BM_RawCanvasOnly(benchmark::State& state) {
    Game();
    RawCanvas canvas;
    SDL_Renderer* renderer = pellora::Window::renderer();
    for (auto _ : state) canvas.Frame(renderer);
}
BENCHMARK(BM_RawCanvasOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
