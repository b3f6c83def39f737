#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Debug.h"

namespace pellora {

void RoutinePromise::unhandled_exception() {
    // Like the platform: an error inside a routine is logged and ends that routine only.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("error in a timed routine: ") + e.what());
    } catch (...) {
        Debug::LogError("unknown error in a timed routine");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_Entries)
        if (!e.dead && e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    std::uint64_t id = m_NextId++;
    m_Entries.push_back({handle, owner, id, false});
    ++m_Live;
    Resume(m_Entries.size() - 1);
    return IsRunning(RoutineHandle(id)) ? RoutineHandle(id) : RoutineHandle();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h) return false;
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
        if (it->id == h.id()) return !it->dead;
    return false;
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    if (e.id == m_Running) {
        // Stopped from inside its own body: the frame is destroyed once it suspends.
        m_RunningStopped = true;
        return;
    }
    e.handle.destroy();
    e.handle = {};
    e.dead = true;
    --m_Live;
    ++m_Dead;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!h) return;
    for (auto& e : m_Entries)
        if (e.id == h.id()) {
            Kill(e);
            return;
        }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    if (m_Live == 0) return;
    for (auto& e : m_Entries)
        if (e.owner == owner && !e.dead) Kill(e);
}

bool RoutineScheduler::Ready(const RoutinePromise& p) const {
    switch (p.wait) {
        case WaitKind::NextFrame: return RoutineFrame() > p.waitFrame;
        case WaitKind::ScaledSeconds: return RoutineScaledClock() >= p.resumeAt - 1e-9;
        case WaitKind::RealSeconds: return RoutineRealClock() >= p.resumeAt - 1e-9;
        case WaitKind::Until: return p.until ? p.until() : true;
        case WaitKind::None: return true;
    }
    return true;
}

void RoutineScheduler::Resume(size_t index) {
    auto handle = m_Entries[index].handle;
    std::uint64_t previous = m_Running;
    bool previousStopped = m_RunningStopped;
    m_Running = m_Entries[index].id;
    m_RunningStopped = false;
    handle.promise().wait = WaitKind::None;
    handle.resume();
    bool stopped = m_RunningStopped;
    m_Running = previous;
    m_RunningStopped = previousStopped;
    // The vector may have grown during the resume; the index stays valid because entries are only appended.
    Entry& e = m_Entries[index];
    if (stopped || handle.done()) {
        e.handle.destroy();
        e.handle = {};
        e.dead = true;
        --m_Live;
        ++m_Dead;
    }
}

void RoutineScheduler::Tick() {
    size_t count = m_Entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = m_Entries[i];
        if (e.dead) continue;
        if (Ready(e.handle.promise())) Resume(i);
    }
    if (m_Dead > 32 && m_Dead * 2 > m_Entries.size()) Compact();
}

void RoutineScheduler::Compact() {
    if (m_Running != 0) return;
    std::erase_if(m_Entries, [](const Entry& e) { return e.dead; });
    m_Dead = 0;
}

}  // namespace pellora
