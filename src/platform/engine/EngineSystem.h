#pragma once
// A facility that takes part in the frame loop (input, physics, tweens, rendering).
// Frame order: frame begin (input) -> fixed steps (FixedUpdate, then OnFixedStep) -> Update ->
// routines -> OnAfterRoutines (tweens) -> LateUpdate -> end-of-frame destruction -> scene load ->
// OnRender.
#include <string>

namespace pellora {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}
    virtual void OnFixedStep(float fixedDelta) {}
    virtual void OnAfterRoutines(float deltaTime) {}
    virtual void OnRender() {}
    virtual void OnSceneLoaded(Scene& scene) {}
    virtual void OnSceneUnloading(Scene& scene) {}
};

}  // namespace pellora
