// The running game's frame (BM_GameFrame's: headless, nothing drawn) as a 60 Hz loop runs it: one
// frame, then the rest of the 16.7 ms idle, as a browser's animation frames and a display's vsync
// pace it. Between two frames the machine runs other work, so each frame starts with colder
// caches and branch history than in BM_GameFrame's back-to-back loop, and costs several times
// more. scripts/bench-web runs the browser's side of it (bench/web/bench_frame.cpp) beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "GameFrameBench.h"

namespace {

using namespace pellora::bench;

constexpr auto kIdle = std::chrono::microseconds(16667);

void BM_GameFramePaced(benchmark::State& state) {
    RunningGame& game = Game();
    for (auto _ : state) {
        std::this_thread::sleep_for(kIdle);
        const auto start = std::chrono::steady_clock::now();
        game.Frame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_GameFramePaced)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
