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
#include <string>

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

private:
    friend class Engine;
    friend class GameObject;
    friend class ObjectCopier;
    friend class ObjectLoader;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledState = false;
    bool m_StartQueued = false;
    int m_UpdateSlot = -1;  // index in the engine's behaviour list
};

}  // namespace pellora
