#pragma once
// Whether the program may start threads of its own. The desktop build may; the browser build may
// not (threads there need cross-origin isolation, which a plain static server does not give), so
// work that the desktop does on a thread of its own runs on the main thread between frames there.
#include <future>

namespace pellora {

class WorkerThreads {
public:
    static bool Available();
    // The launch policy for std::async: a thread where there are threads, else deferred (the task
    // then runs when its future is asked for, see IsReady).
    static std::launch Policy() { return Available() ? std::launch::async : std::launch::deferred; }
    // Whether the result can be taken without waiting for a thread: done, or deferred (running it
    // now, between frames, is what the browser does instead of a thread).
    template <typename T>
    static bool IsReady(const std::future<T>& f) {
        auto status = f.wait_for(std::chrono::seconds(0));
        return status == std::future_status::ready || status == std::future_status::deferred;
    }
};

}  // namespace pellora
