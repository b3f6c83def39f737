#pragma once
// The base of every component with a lifecycle. The engine calls, by phase:
//   Awake       creation: once, when the object is first active in a running scene (for a scene being
//               loaded, all creations run before any Start)
//   OnEnable    each time it becomes active and enabled
//   Start       first start: once, before its first Update
//   FixedUpdate each physics step (0.02 s of scaled time)
//   Update      each frame;  LateUpdate  each frame, after routines and tweens
//   OnDisable   each time it stops being active and enabled (its routines are stopped)
//   OnDestroy   destruction (only for components whose Awake ran)
//   OnApplicationPause / OnApplicationFocus  when the application is paused / loses focus
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pellora {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy and enabled, i.e. between OnEnable and OnDisable.
    bool isActiveAndEnabled() const { return m_EnabledState; }

    // Timed routines: run at once up to the first wait, then resumed by the engine each frame.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}

    bool awoken() const { return m_Awoken; }
    bool started() const { return m_Started; }

    // Which per-frame phases a type overrides, known at compile time: the frame loop only visits
    // behaviours that have something to do in a phase.
    enum Phase : std::uint8_t { kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4, kAllPhases = 7 };
    template <typename T>
    static constexpr std::uint8_t PhasesOf() {
        std::uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kFixedPhase;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kUpdatePhase;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kLatePhase;
        return m;
    }
    template <typename T>
    static std::unique_ptr<Behaviour> Make() {
        auto b = std::make_unique<T>();
        b->m_Phases = PhasesOf<T>();
        return b;
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class ObjectCopier;
    friend class RoutineScheduler;
    friend class ObjectLoader;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledState = false;
    bool m_StartQueued = false;
    std::uint8_t m_Phases = kAllPhases;
    int m_RoutineCount = 0;
    int m_Slots[4] = {-1, -1, -1, -1};  // indices in the engine's lists (all, fixed, update, late)
};

}  // namespace pellora
