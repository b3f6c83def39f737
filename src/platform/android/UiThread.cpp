/*
 * Runs posted tasks in order on one lazily started thread, with the static UiThread calls
 * forwarding to a single shared worker. Post queues a task and wakes the thread, Run executes it
 * outside the lock and keeps the text of what it throws, and TakeErrors hands those texts over.
 * One mutex guards the queue, the errors and the busy and stop flags.
 */
#include "platform/android/UiThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

namespace pellora {

namespace {
class Worker {
public:
    // Stopping does not drop work: Run leaves its loop only once the queue is empty, so the join
    // waits for the tasks still queued.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable()) m_Thread.join();
    }

    void Post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Queue.push_back(std::move(task));
            // Started under the lock, so two threads posting first cannot both create it. The new
            // thread blocks on the mutex in Run until this block ends.
            if (!m_Thread.joinable()) m_Thread = std::thread([this] { Run(); });
        }
        m_Wake.notify_all();
    }

    void WaitIdle() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // An empty queue is not enough, since the last task is popped before it runs. A task must
        // not call this: its own m_Busy would keep the wait from ending.
        m_Idle.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
    }

    bool IsCurrent() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Thread.joinable() && m_Thread.get_id() == std::this_thread::get_id();
    }

    std::vector<std::string> TakeErrors() {
        // Asked every frame and nearly always empty: the flag answers that without the lock.
        if (!m_HasErrors.load(std::memory_order_acquire)) return {};
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_HasErrors.store(false, std::memory_order_release);
        return std::exchange(m_Errors, {});
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
            if (m_Queue.empty()) return;  // stopping with nothing left to do
            auto task = std::move(m_Queue.front());
            m_Queue.pop_front();
            m_Busy = true;
            // Tasks run unlocked, so they can call Post or IsCurrent without deadlocking on
            // m_Mutex.
            lock.unlock();
            std::string error;
            try {
                task();
            } catch (const std::exception& e) {
                error = e.what();
            } catch (...) {
                error = "unknown error";
            }
            lock.lock();
            if (!error.empty()) {
                m_Errors.push_back(std::move(error));
                m_HasErrors.store(true, std::memory_order_release);
            }
            m_Busy = false;
            if (m_Queue.empty()) m_Idle.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Queue;
    std::vector<std::string> m_Errors;
    std::atomic<bool> m_HasErrors{false};  // m_Errors is not empty; written under m_Mutex
    std::thread m_Thread;
    bool m_Busy = false;
    bool m_Stop = false;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}
}  // namespace

void UiThread::Post(std::function<void()> task) {
    TheWorker().Post(std::move(task));
}
void UiThread::WaitIdle() {
    TheWorker().WaitIdle();
}
bool UiThread::IsCurrent() {
    return TheWorker().IsCurrent();
}
std::vector<std::string> UiThread::TakeErrors() {
    return TheWorker().TakeErrors();
}

}  // namespace pellora
