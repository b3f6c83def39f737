// The user-interface thread's stand-in in the browser, which has no threads to spare: the tasks
// posted run one after another on the main thread between frames (at the next frame start), never
// inside the frame code that posted them, as they would on a thread of their own.
#include "platform/android/UiThread.h"

#include <deque>
#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"

namespace pellora {

namespace {
struct Queue {
    std::deque<std::function<void()>> tasks;
    std::vector<std::string> errors;
    bool running = false;  // a task runs now
};
Queue& Q() {
    static Queue queue;
    return queue;
}

// Runs the tasks queued so far, and those they post in turn.
void RunQueued() {
    Queue& q = Q();
    if (q.running) return;
    while (!q.tasks.empty()) {
        auto task = std::move(q.tasks.front());
        q.tasks.pop_front();
        q.running = true;
        try {
            task();
        } catch (const std::exception& e) {
            q.errors.emplace_back(e.what());
        } catch (...) {
            q.errors.emplace_back("unknown error");
        }
        q.running = false;
    }
}

// Before DeviceSim's system (order 1) reads the errors.
class UiThreadSystem : public EngineSystem {
public:
    void OnFrameBegin() override { RunQueued(); }
};
const bool kRegistered = Engine::RegisterSystemFactory(0, [] { return std::make_unique<UiThreadSystem>(); });
}  // namespace

void UiThread::Post(std::function<void()> task) {
    Q().tasks.push_back(std::move(task));
}
void UiThread::WaitIdle() {
    RunQueued();
}
bool UiThread::IsCurrent() {
    return Q().running;
}
std::vector<std::string> UiThread::TakeErrors() {
    return std::exchange(Q().errors, {});
}

}  // namespace pellora
