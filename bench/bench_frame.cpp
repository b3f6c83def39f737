// A frame of the running game, headless: the main scene with the autoplay bot hopping (pool,
// path, falling platforms, the player's rays and tweens, the camera).
//   BM_GameFrame        logic and physics, nothing drawn (what a headless run does per frame).
//                       Target: under 2 % of the 16.7 ms frame of 60 Hz, i.e. under 333 us.
//   BM_GameFrameDrawn   the same frame with the world drawn (clear, sprite renderers) on the
//                       software renderer at 540x960, as a window frame draws it.
//   BM_RawFrame         the baseline of the drawn frame: the same scene's colliders stepped on a
//                       raw Box2D world (the same fixed steps per frame) plus raw SDL copies of the
//                       same textures to the same rectangles. Target: the drawn frame at most 1.3x.
// The interface canvas (the panels) is measured by its own benchmark.
#include <benchmark/benchmark.h>

#include "GameFrameBench.h"

namespace {

using namespace pellora;
using namespace pellora::bench;

void BM_GameFrame(benchmark::State& state) {
    RunningGame& game = Game();
    const std::uint64_t hops = game.Hops();
    for (auto _ : state) game.Frame();
    state.counters["hops"] = static_cast<double>(game.Hops() - hops);
    state.counters["deaths"] = static_cast<double>(game.deaths);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrameDrawn(benchmark::State& state) {
    RunningGame& game = Game();
    SDL_Renderer* renderer = Window::renderer();
    for (auto _ : state) {
        game.Frame();
        ClearScreen(renderer);
        Render().DrawWorld();
    }
    state.counters["sprites"] = static_cast<double>(Render().spritesDrawn());
}
BENCHMARK(BM_GameFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_RawFrame(benchmark::State& state) {
    Game();
    RawScene raw;
    SDL_Renderer* renderer = Window::renderer();
    for (auto _ : state) raw.Frame(renderer);
    state.counters["sprites"] = static_cast<double>(raw.copies.size());
    state.counters["bodies"] = static_cast<double>(raw.world.GetBodyCount());
}
BENCHMARK(BM_RawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
