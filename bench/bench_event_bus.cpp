// A broadcast to ten listeners against calling the same ten delegates directly: the bus's own cost
// (lookup, type check, snapshot of the chain) should stay below the cost of the calls themselves.
#include <benchmark/benchmark.h>

#include <array>

#include "core/EventCenter.h"

namespace {

using pellora::CallBack;
using pellora::EventCenter;
using pellora::EventDefine;

struct Listener {
    long total = 0;
    void OnScore(int score) { total += score; }
};

constexpr int kListeners = 10;

struct Fixture {
    std::array<Listener, kListeners> listeners;
    std::array<CallBack<int>, kListeners> delegates;

    Fixture() {
        EventCenter::Clear();
        for (int i = 0; i < kListeners; ++i) {
            delegates[i] = CallBack<int>(&listeners[i], &Listener::OnScore);
            EventCenter::AddListener(EventDefine::UpdateScoreText, delegates[i]);
        }
        // Other keys in the table, as in a running scene.
        EventCenter::AddListener(EventDefine::ChangeSkin, delegates[0]);
        EventCenter::AddListener(EventDefine::IsMusicOn, CallBack<bool>());
    }
    ~Fixture() { EventCenter::Clear(); }

    long Total() const {
        long sum = 0;
        for (const auto& l : listeners) sum += l.total;
        return sum;
    }
};

void BM_DirectCalls(benchmark::State& state) {
    Fixture f;
    int score = 0;
    for (auto _ : state) {
        ++score;
        for (const auto& d : f.delegates) d(score);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(f.Total());
}
BENCHMARK(BM_DirectCalls);

void BM_Broadcast(benchmark::State& state) {
    Fixture f;
    int score = 0;
    for (auto _ : state) {
        ++score;
        EventCenter::Broadcast(EventDefine::UpdateScoreText, score);
        benchmark::ClobberMemory();
    }
    if (f.Total() != static_cast<long>(score) * (score + 1) / 2 * kListeners)
        state.SkipWithError("lost calls");
}
BENCHMARK(BM_Broadcast);

}  // namespace
