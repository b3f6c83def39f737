#pragma once
// Runs the timed routines of all behaviours; resumed once per frame after the frame updates.
#include <cstdint>
#include <vector>

#include "platform/engine/Routine.h"

namespace pellora {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait; returns an empty handle if it finished at once.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* owner);
    // StopAll for an owner being destroyed: a routine that is running (it destroyed its own owner)
    // ends when it suspends, without touching the owner again.
    void ForgetOwner(Behaviour* owner);
    // Resumes every routine whose wait is over.
    void Tick();
    size_t Count() const { return m_Live; }
    bool IsRunning(RoutineHandle handle) const;

private:
    struct Entry {
        Routine::HandleType handle;  // empty once the routine ended or was stopped
        Behaviour* owner;
    };
    void Resume(size_t index);
    bool ReadySlow(size_t index, double real, std::uint64_t frame);
    void Finish(Entry& e);
    void Kill(Entry& e);
    void Compact();

    std::vector<Entry> m_Entries;
    std::uint64_t m_NextId = 1;
    int m_Ticking = 0;
    size_t m_Live = 0;
    size_t m_Dead = 0;
};

}  // namespace pellora
