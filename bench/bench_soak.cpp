// Long self-playing runs. The first: the autoplay bot hops 20,000 times through the real main scene,
// headless. Counters: the peak resident memory after 1,000 and after 20,000 hops (target: flat,
// the second within 2 MiB of the first) and the resident memory at both moments; deaths and hops
// per death (target: no death; a death restarts the run as the restart button would); game
// seconds played.
#include <benchmark/benchmark.h>

#include "RunningGame.h"
#include "platform/engine/Time.h"

namespace {

using pellora::bench::PeakRssMiB;
using pellora::bench::RssMiB;
using pellora::bench::RunningGame;

constexpr std::uint64_t kEarlyHops = 1000;
constexpr std::uint64_t kHops = 20000;
// Far more than 20,000 hops need; a stuck bot ends the run instead of hanging it.
constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60 * 4;

void BM_Soak20000Hops(benchmark::State& state) {
    for (auto _ : state) {
        RunningGame game;
        double early = 0, earlyNow = 0;
        std::uint64_t frames = 0;
        while (game.Hops() < kHops && frames < kMaxFrames) {
            game.Frame();
            ++frames;
            if (early == 0 && game.Hops() >= kEarlyHops) {
                early = PeakRssMiB();
                earlyNow = RssMiB();
            }
        }
        const double late = PeakRssMiB();
        const auto hops = static_cast<double>(game.Hops());
        state.counters["hops"] = hops;
        state.counters["deaths"] = static_cast<double>(game.deaths);
        state.counters["hops_per_death"] = game.deaths ? hops / static_cast<double>(game.deaths) : hops;
        state.counters["peak_MiB_at_1000"] = early;
        state.counters["peak_MiB_at_20000"] = late;
        state.counters["growth_MiB"] = late - early;
        // Resident memory at those two moments (the peak also holds the start-up's high point).
        state.counters["rss_MiB_at_1000"] = earlyNow;
        state.counters["rss_MiB_at_20000"] = RssMiB();
        state.counters["game_s"] = static_cast<double>(frames) * RunningGame::kFrame;
    }
}
BENCHMARK(BM_Soak20000Hops)->Iterations(1)->Unit(benchmark::kSecond);

// A million hops in one run (about 340,000 game seconds): the camera climbs past 650,000 units,
// far beyond where single-precision positions would lose the path, so the world must have been
// moved back near the origin on the way. Target: no death; the height the report gives.
constexpr std::uint64_t kMillionHops = 1000000;
constexpr std::uint64_t kMillionFrames = kMillionHops * 30;

void BM_Soak1000000Hops(benchmark::State& state) {
    for (auto _ : state) {
        RunningGame game;
        std::uint64_t frames = 0;
        while (game.Hops() < kMillionHops && frames < kMillionFrames) {
            game.Frame();
            ++frames;
        }
        state.counters["hops"] = static_cast<double>(game.Hops());
        state.counters["deaths"] = static_cast<double>(game.deaths);
        state.counters["climbed"] = game.ClimbedHeight();
        state.counters["game_s"] = static_cast<double>(frames) * RunningGame::kFrame;
    }
}
BENCHMARK(BM_Soak1000000Hops)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
