#pragma once
// The Android user-interface thread: a real second thread with its own queue, on which runnables
// handed to runOnUiThread run one after another. Nothing on it may touch game state; an error
// raised by a runnable is kept and written to the log by the main thread at the next frame.
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pellora {

class UiThread {
public:
    // Queues a task; the thread starts with the first one.
    static void Post(std::function<void()> task);
    // Blocks until every task posted so far has run (tests, and the end of a run).
    static void WaitIdle();
    static bool IsCurrent();
    // Errors raised by tasks since the last call, oldest first (main thread).
    static std::vector<std::string> TakeErrors();
};

}  // namespace pellora
