#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace pellora {

namespace {
// Reports the exception being handled (called from a catch block).
void ReportCurrentError(const char* where) {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const AssetError& e) {
        if (Engine* engine = Engine::TryCurrent()) return engine->Fail(e.what());
        what = e.what();
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (Engine* engine = Engine::TryCurrent())
        engine->ReportError(where, what);
    else
        Debug::LogError(std::string(where) + ": " + what);
}

// Calls a routine's wait condition; an error in it is reported and ends the routine like an error in
// its body.
bool PollCondition(RoutinePromise& p, bool& failed) {
    try {
        return !p.until || p.until();
    } catch (...) {
        ReportCurrentError("error in a timed routine's wait condition");
    }
    failed = true;
    return false;
}
}  // namespace

void RoutinePromise::unhandled_exception() {
    // Like the platform: an error inside a routine is logged, counted and ends that routine only.
    ReportCurrentError("error in a timed routine");
}

namespace {
// Size classes of 64 bytes up to 1 KiB, carved from 64 KiB chunks; larger frames use the heap.
// Main thread only, like the routines themselves. Chunks are kept for the life of the process.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 16;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct FramePool {
    FreeBlock* free[kClasses] = {};
    char* cursor = nullptr;
    std::size_t left = 0;

    void* Allocate(std::size_t size) {
        std::size_t c = (size + kClass - 1) / kClass;
        if (c == 0 || c > kClasses) return ::operator new(size);
        if (FreeBlock* b = free[c - 1]) {
            free[c - 1] = b->next;
            return b;
        }
        std::size_t bytes = c * kClass;
        if (left < bytes) {
            cursor = static_cast<char*>(::operator new(kChunk));
            left = kChunk;
        }
        void* p = cursor;
        cursor += bytes;
        left -= bytes;
        return p;
    }
    void Release(void* p, std::size_t size) {
        std::size_t c = (size + kClass - 1) / kClass;
        if (c == 0 || c > kClasses) {
            ::operator delete(p);
            return;
        }
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[c - 1];
        free[c - 1] = b;
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}
}  // namespace

void* RoutinePromise::operator new(std::size_t size) { return Pool().Allocate(size); }
void RoutinePromise::operator delete(void* p, std::size_t size) noexcept { Pool().Release(p, size); }

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_Entries)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    std::uint64_t id = m_NextId++;
    handle.promise().id = id;
    m_Entries.push_back({handle, owner});
    ++m_Live;
    ++owner->m_RoutineCount;
    size_t index = m_Entries.size() - 1;
    Resume(index);
    return m_Entries[index].handle ? RoutineHandle(id) : RoutineHandle();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h) return false;
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
        if (it->handle && it->handle.promise().id == h.id()) return true;
    return false;
}

void RoutineScheduler::Finish(Entry& e) {
    e.handle.destroy();
    e.handle = {};
    if (e.owner) --e.owner->m_RoutineCount;
    --m_Live;
    ++m_Dead;
}

void RoutineScheduler::Kill(Entry& e) {
    if (!e.handle) return;
    if (e.handle.promise().running) {
        e.handle.promise().stopRequested = true;
        return;
    }
    Finish(e);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!h) return;
    for (auto& e : m_Entries)
        if (e.handle && e.handle.promise().id == h.id()) {
            Kill(e);
            return;
        }
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    if (owner->m_RoutineCount == 0) return;
    for (auto& e : m_Entries)
        if (e.owner == owner && e.handle) Kill(e);
}

void RoutineScheduler::ForgetOwner(Behaviour* owner) {
    StopAll(owner);
    if (owner->m_RoutineCount == 0) return;
    for (auto& e : m_Entries)
        if (e.owner == owner) e.owner = nullptr;
}

inline void RoutineScheduler::Resume(size_t index) {
    auto handle = m_Entries[index].handle;
    auto& p = handle.promise();
    p.running = true;
    handle.resume();
    p.running = false;
    // The vector may have grown during the resume; the index stays valid because entries are only
    // appended while routines run.
    if (handle.done() || p.stopRequested) Finish(m_Entries[index]);
}

// Waits other than scaled seconds, the common case, are checked out of line.
[[gnu::noinline]] bool RoutineScheduler::ReadySlow(size_t index, double real, std::uint64_t frame) {
    RoutinePromise& p = m_Entries[index].handle.promise();
    switch (p.wait) {
        case WaitKind::NextFrame: return frame > p.waitFrame;
        case WaitKind::RealSeconds: return real >= p.resumeAt - 1e-9;
        case WaitKind::Until: {
            // The condition is game code: it may stop this routine (destroyed only after the call) or
            // start others (the entries may move).
            bool failed = false;
            p.running = true;
            bool ready = PollCondition(p, failed);
            p.running = false;
            if (failed || p.stopRequested) {
                Finish(m_Entries[index]);
                return false;
            }
            return ready;
        }
        default: return true;
    }
}

void RoutineScheduler::Tick() {
    const double now = Time::time() + 1e-9;
    const double real = Time::realtimeSinceStartup();
    const std::uint64_t frame = Time::frameCount();
    ++m_Ticking;
    const size_t count = m_Entries.size();
    for (size_t i = 0; i < count; ++i) {
        Routine::HandleType h = m_Entries[i].handle;
        if (!h) continue;
        const RoutinePromise& p = h.promise();
        if (p.wait == WaitKind::ScaledSeconds) [[likely]] {
            if (now < p.resumeAt) continue;
        } else if (!ReadySlow(i, real, frame)) {
            continue;
        }
        Resume(i);
    }
    --m_Ticking;
    if (m_Ticking == 0 && m_Dead > 32 && m_Dead * 2 > m_Entries.size()) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(m_Entries, [](const Entry& e) { return !e.handle; });
    m_Dead = 0;
}

}  // namespace pellora
