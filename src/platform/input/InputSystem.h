#pragma once
// Fills Input at the start of every frame: clears the per-frame flags, drains the SDL event queue
// (when SDL's event system is up) and applies the due events of the input script, if one is set.
// This is the only place that polls SDL events; other modules that need them (the window, for
// resizes and F11) watch them with SDL_AddEventWatch. A quit request from SDL ends the loop.
#include <optional>

#include "platform/engine/EngineSystem.h"
#include "platform/input/ScriptedInput.h"

union SDL_Event;

namespace pellora {

class InputSystem : public EngineSystem {
public:
    InputSystem();
    static InputSystem& Current();

    void OnFrameBegin() override;

    void SetScript(ScriptedInput script) { m_Script = std::move(script); }
    void ClearScript() { m_Script.reset(); }
    const ScriptedInput* script() const { return m_Script ? &*m_Script : nullptr; }

    // Applies one SDL event to the input state (public for tests).
    static void HandleEvent(const SDL_Event& event);

private:
    std::optional<ScriptedInput> m_Script;
};

}  // namespace pellora
