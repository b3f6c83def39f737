#pragma once
// Fills Input at the start of every frame: clears the per-frame flags, drains the SDL event queue
// (when SDL's event system is up) and applies the due events of the input script, if one is set.
// This is the only place that polls SDL events; other modules that need them (the window, for
// resizes and F11) watch them with SDL_AddEventWatch. A quit request from SDL ends the loop.
#include <functional>
#include <optional>
#include <vector>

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

    // Another producer of input (the autoplay bot): called each frame right after the script, at
    // the time the script uses, and feeds InputState the way the script does.
    using Source = std::function<void(double now)>;
    void AddSource(Source source) { m_Sources.push_back(std::move(source)); }

    // Desktop keys that tap a half of the screen (Left/A, Right/D), at these fractions of it; a
    // controller's D-pad (or left stick) left and right do the same.
    static constexpr float kKeyTapLeftX = 0.25f, kKeyTapRightX = 0.75f, kKeyTapY = 0.5f;
    // Whether those keys and buttons tap the screen: not while a menu takes them to move its focus.
    static void SetDirectionTaps(bool on);
    static bool directionTaps();

    // A controller button pressed or released (a real controller's, or an input script's virtual
    // one): the input state, and the tap of a screen half for D-pad left and right.
    static void ApplyPadButton(int button, bool down);
    // The left stick's share of the D-pad: past half-way a direction is pressed, back inside a
    // third of the way it is released.
    static constexpr float kStickPress = 0.5f, kStickRelease = 0.3f;

    // Applies one SDL event to the input state (public for tests).
    static void HandleEvent(const SDL_Event& event);

private:
    std::optional<ScriptedInput> m_Script;
    std::vector<Source> m_Sources;
};

}  // namespace pellora
