// BM_GameFrame in the browser: the same running game (bench/RunningGame.h: the main scene entered
// as a restart enters it, headless, the autoplay bot tapping, nothing drawn), warmed up as the
// native benchmark warms it, then a batch of frames run in one call and timed by the page's clock.
// No frame loop, no profiler: the figure is the game's frame in WebAssembly and nothing else.
// Built by scripts/bench-web (the web build's target pellora_bench_frame), driven by
// tests/web/bench-web.mjs through bench/web/index.html.
#include <emscripten.h>

#include "../GameFrameBench.h"

namespace {
using pellora::bench::Game;
}

extern "C" {

// The game made and warmed up (its first call takes the warm-up's frames).
EMSCRIPTEN_KEEPALIVE void pellora_bench_start() {
    Game();
}

// Runs `frames` frames; the milliseconds they took.
EMSCRIPTEN_KEEPALIVE double pellora_bench_frames(int frames) {
    auto& game = Game();
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) game.Frame();
    return emscripten_get_now() - start;
}

// What the native benchmark's counters say: hops and deaths over every frame run so far.
EMSCRIPTEN_KEEPALIVE double pellora_bench_hops() {
    return static_cast<double>(Game().Hops());
}
EMSCRIPTEN_KEEPALIVE double pellora_bench_deaths() {
    return static_cast<double>(Game().deaths);
}
}

int main() {
    return 0;
}
