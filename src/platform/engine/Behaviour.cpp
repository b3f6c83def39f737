/*
 * Connects a behaviour's enabled flag, routines and removal to its object and the current engine.
 * Routines are held by the engine's scheduler under the behaviour as owner, which is why the
 * destructor must make it forget them.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace pellora {

Behaviour::~Behaviour() {
    if (m_Awoken)
        if (Engine* engine = Engine::TryCurrent()) {
            engine->routines().ForgetOwner(this);
            engine->OnRemoved(this);
        }
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    GameObject& go = gameObject();
    // Under an inactive object only the flag changes; no activation or deactivation runs here.
    if (!go.activeInHierarchy()) return;
    // Disabling a behaviour keeps its routines running; only deactivation and destruction stop them.
    if (enabled)
        go.ActivateBehaviour(this);
    else
        go.DeactivateBehaviour(this, false);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Only the object's activity counts, so a disabled behaviour on an active object can still
    // start routines.
    if (!gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) { Engine::Current().routines().Stop(handle); }
void Behaviour::StopAllCoroutines() { Engine::Current().routines().StopAll(this); }

}  // namespace pellora
