// The running game in a real 540x960 window (the bot playing, every frame drawn and presented),
// with plain copies of opaque and own-size pictures, and no clear under the backdrop they make
// cover the whole window (BM_WindowFrame/1), and with every copy blended and filtered and every
// frame cleared, as before (BM_WindowFrame/0), one after the other in the same run. The CPU
// column is the whole process's, the renderer's threads included (Mesa's llvmpipe rasterises on
// threads of its own). Target: plain ≤ 0.65x blended. Needs an X display (scripts/bench starts
// an Xvfb for this program); SDL's opengl renderer is asked for, as on a machine without a GPU.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>

#include "RunningGame.h"
#include "platform/render/CopyMode.h"
#include "platform/render/Sprite.h"

namespace {

using pellora::CopyMode;
using pellora::bench::RunningGame;

constexpr int kWarmFrames = 120;  // the scene's pictures rasterised, the music loaded

// One game for every case, in one window: a second window would start without the focus, and a
// run that loses the focus pauses.
RunningGame* Game() {
    static RunningGame* game = [] {
        setenv("SDL_RENDER_DRIVER", "opengl", 0);
        auto* g = new RunningGame(7, true);
        for (int i = 0; i < kWarmFrames; ++i) g->Frame();
        return g;
    }();
    return game;
}

void BM_WindowFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (driver && std::strcmp(driver, "x11") != 0)) {
        state.SkipWithError("needs an X display and SDL_VIDEODRIVER unset or x11 (scripts/bench sets both)");
        return;
    }
    RunningGame& game = *Game();
    CopyMode::SetPlainCopies(state.range(0) != 0);
    const auto before = game.Hops();
    for (auto _ : state) game.Frame();
    CopyMode::SetPlainCopies(true);
    // The bot hops all along: a paused or finished run would be a cheaper frame.
    state.counters["hops"] = static_cast<double>(game.Hops() - before);
}
// In turn, twice: a busy moment of the machine falls on both alike.
BENCHMARK(BM_WindowFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
