// The engine's per-frame costs, each measured beside its plain baseline:
//   a frame of 1,000 behaviours vs a plain loop of virtual calls over the same objects;
//   resuming a waiting routine vs calling a stored callback.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace pellora;

namespace {

struct Ticker : Behaviour {
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_Frame_1000Behaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame_1000Behaviours);

// The same objects, their Update called through a plain loop of virtual calls.
void BM_PlainVirtualLoop_1000(benchmark::State& state) {
    Engine engine;
    std::vector<Behaviour*> list;
    for (int i = 0; i < 1000; ++i) list.push_back(GameObject::Create("t")->AddComponent<Ticker>());
    for (auto _ : state)
        for (Behaviour* b : list) b->Update();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PlainVirtualLoop_1000);

struct Waiter : Behaviour {
    int resumes = 0;
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds(0);  // over at the next tick, whatever the frame
            benchmark::DoNotOptimize(++resumes);
        }
    }
};

// One scheduler tick over 1,000 waiting routines, each resumed once.
void BM_RoutineResume_1000(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    for (auto _ : state) engine.routines().Tick();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume_1000);

void BM_StoredCallback_1000(benchmark::State& state) {
    std::vector<std::function<void()>> callbacks;
    std::vector<int> counters(1000);
    for (int i = 0; i < 1000; ++i) callbacks.emplace_back([&counters, i] { benchmark::DoNotOptimize(++counters[i]); });
    for (auto _ : state)
        for (auto& c : callbacks) c();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StoredCallback_1000);

// What a routine wait replaces: a timer list of stored callbacks, each checked against its due time.
void BM_StoredCallbackTimers_1000(benchmark::State& state) {
    struct Timer {
        double due;
        std::function<void()> callback;
    };
    std::vector<Timer> timers;
    std::vector<int> counters(1000);
    double now = 0;
    for (int i = 0; i < 1000; ++i) timers.push_back({0, [&counters, i] { benchmark::DoNotOptimize(++counters[i]); }});
    for (auto _ : state) {
        benchmark::DoNotOptimize(now);
        for (auto& t : timers)
            if (now >= t.due) {
                t.callback();
                t.due = now;
            }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StoredCallbackTimers_1000);

}  // namespace
