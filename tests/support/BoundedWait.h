#pragma once
// Waiting on another thread without a clock: a generous count of turns, so that a fault that makes
// the wait endless fails the test in seconds instead of hanging it.
#include <thread>

namespace pellora::test {

// Far more turns than any of these waits takes on a loaded machine (each gives the processor up).
inline constexpr long kWaitTurns = 50'000'000;

// Calls `step` (one frame, or nothing) until `done` holds; false when the turns ran out first. A
// check that costs a system call takes fewer turns.
template <typename Done, typename Step>
bool WaitUntil(Done done, Step step, long turns = kWaitTurns) {
    for (long turn = 0; turn < turns; ++turn) {
        if (done()) return true;
        step();
        std::this_thread::yield();
    }
    return done();
}

template <typename Done>
bool WaitUntil(Done done) {
    return WaitUntil(done, [] {});
}

}  // namespace pellora::test
