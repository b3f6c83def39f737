#pragma once
// Timed routines on C++20 coroutines. A routine is a function returning Routine that awaits waits:
//   co_await WaitForSeconds(1.0f);   scaled game time (stands still at time scale 0)
//   co_await WaitForSecondsRealtime(1.0f);
//   co_await NextFrame();            resumes in the next frame
//   co_await WaitUntil([&] { return done; });
// Routines are started on a behaviour and stop with it (deactivation or destruction).
#include <cmath>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/Time.h"

namespace pellora {

enum class WaitKind : std::uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Until };

struct RoutinePromise;

class Routine {
public:
    using promise_type = RoutinePromise;
    using HandleType = std::coroutine_handle<RoutinePromise>;

    explicit Routine(HandleType h) : m_Handle(h) {}
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }
    HandleType Release() { return std::exchange(m_Handle, {}); }

private:
    HandleType m_Handle;
};

struct RoutinePromise {
    // The fields the scheduler reads each frame come first, next to the frame's resume pointer.
    WaitKind wait = WaitKind::None;
    bool running = false;        // inside its own resume
    bool stopRequested = false;  // stopped from inside its own body: destroyed once it suspends
    double resumeAt = 0;         // for the timed waits, on the matching clock
    std::uint64_t waitFrame = 0; // for NextFrame: the frame in which the wait began
    std::uint64_t id = 0;        // what its RoutineHandle names
    std::function<bool()> until;

    // Routine frames come from a pool, so the frames the scheduler walks each frame lie close together.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Routine::HandleType::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept {
        auto& p = h.promise();
        p.wait = kind;
        switch (kind) {
            case WaitKind::ScaledSeconds: p.resumeAt = Deadline(Time::time()); break;
            case WaitKind::RealSeconds: p.resumeAt = Deadline(Time::realtimeSinceStartup()); break;
            case WaitKind::NextFrame: p.waitFrame = Time::frameCount(); break;
            case WaitKind::Until:
            case WaitKind::None: break;
        }
    }
    void await_resume() const noexcept {}
    // A float duration is exact to about one part in 2^24 (0.1f is 0.1000000015 s): that rounding must
    // not make a wait one frame late.
    double Deadline(double now) const noexcept { return now + seconds - std::abs(seconds) * 0x1p-23; }
};

struct UntilAwaiter {
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(until);
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitForSeconds(float seconds) { return {WaitKind::ScaledSeconds, seconds}; }
inline WaitAwaiter WaitForSecondsRealtime(float seconds) { return {WaitKind::RealSeconds, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline UntilAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
inline UntilAwaiter WaitWhile(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

// Names a started routine, to stop it. Empty when default-made.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : m_Id(id) {}
    std::uint64_t id() const { return m_Id; }
    explicit operator bool() const { return m_Id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t m_Id = 0;
};

}  // namespace pellora
