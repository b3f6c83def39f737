// The game's frame with the interface drawn: the main scene in a run (the HUD over the world,
// the other panels hidden), headless on the software renderer at 540x960.
//   BM_GameFrameWithCanvas  logic, physics, the world and the canvas drawn, as a window frame does.
//   BM_RawFrameWithCanvas   the baseline: the same colliders on a raw Box2D world and raw SDL copies
//                           of the same sprites, plus raw copies of the HUD's pictures and of its
//                           texts rendered once, taken afresh (untimed) at every frame of the game.
//                           Target: the frame with the canvas at most 1.3x.
//   BM_CanvasOnly, BM_RawCanvasOnly  the canvas's own share: the HUD alone, and its raw copies.
// (The world part of the baseline is the one of bench_frame, shared in GameFrameBench.h.)
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GameFrameBench.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasSystem.h"
#include "platform/widgets/FontLibrary.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetLayout.h"

namespace {

using namespace pellora;
using namespace pellora::bench;

CanvasSystem& Canvases() {
    return *Game().engine->GetSystem<CanvasSystem>();
}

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
