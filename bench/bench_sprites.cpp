// 300 sprites drawn through the sprite renderers (sorting, transforms, tint) against raw SDL copies of
// the same textures to the same rectangles, on the headless software renderer at 540x960.
// Target: the renderers cost at most 1.3x the raw copies.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"

namespace {

using namespace pellora;

constexpr int kSprites = 300;

struct Scene {
    std::unique_ptr<Engine> engine;
    std::vector<std::shared_ptr<Sprite>> sprites;
    struct Raw {
        SDL_Texture* texture;
        SDL_FRect dst;
    };
    // Textures are borrowed here; `sprites` holds the shared owners, so a raw entry is valid only
    // as long as that vector is.
    std::vector<Raw> raw;

    Scene() {
        Window::Open({540, 960, true});
        engine = std::make_unique<Engine>(Engine::Options{AssetsLocation::Folder(), 7});
        GameObject::Create("Camera")->AddComponent<Camera>();  // 96 px per unit
        const Color colors[] = {{1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.3f, 0.8f}, {0.3f, 0.3f, 1, 1}, {1, 1, 0.3f, 0.6f}};
        for (int i = 0; i < 4; ++i) sprites.push_back(Sprite::Solid(48, 48, colors[i], 48));  // 1 unit = 96 px on screen
        std::uint32_t seed = 12345;
        // The fixed seed gives the same layout on each run. The state wraps at 32 bits, and the
        // shift drops the low 8 bits, which repeat with short periods in a generator of this kind.
        auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        for (int i = 0; i < kSprites; ++i) {
            auto* go = GameObject::Create("S" + std::to_string(i));
            // Steps of 0.01 unit: x runs from -2.5 to 2.49 and y from -4.5 to 4.49.
            float x = (next() % 500) / 100.0f - 2.5f, y = (next() % 900) / 100.0f - 4.5f;
            go->transform().SetPosition({x, y, 0});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = sprites[i % 4];
            // Orders 0 to 4 are spread at random over the creation order, so the renderers have
            // real sorting to do. The raw list stays in creation order.
            r->sortingOrder = static_cast<int>(next() % 5);
            const float ppu = 96;
            // World to screen: the origin is the pixel (270, 480), y points up in the world and
            // down on screen, and 48 is half the sprite's 96 pixels. A sprite at (1, 1) gets its
            // corner at (318, 336).
            raw.push_back({sprites[i % 4]->Texture(), {x * ppu + 270 - 48, 480 - y * ppu - 48, 96, 96}});
        }
    }
    ~Scene() {
        engine.reset();
        Window::Close();
    }
};

// Built on the first call and shared by both benchmarks, so they draw the same textures at the
// same places.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_SpriteRenderers(benchmark::State& state) {
    auto& s = TheScene();
    auto* render = s.engine->GetSystem<RenderSystem>();
    for (auto _ : state) {
        render->DrawWorld();
        benchmark::DoNotOptimize(render->spritesDrawn());
    }
    state.counters["sprites"] = static_cast<double>(render->spritesDrawn());
}
BENCHMARK(BM_SpriteRenderers)->Unit(benchmark::kMicrosecond);

void BM_RawRenderCopy(benchmark::State& state) {
    auto& s = TheScene();
    SDL_Renderer* renderer = Window::renderer();
    for (auto _ : state) {
        // The rectangles were computed in the constructor, so the timed loop holds nothing but the
        // copies.
        for (const auto& r : s.raw) SDL_RenderCopyF(renderer, r.texture, nullptr, &r.dst);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawRenderCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
