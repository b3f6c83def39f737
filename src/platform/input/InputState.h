#pragma once
// The state behind Input, and the operations event sources feed it with. A frame begins with
// BeginFrame (the "this frame" flags clear, ended touches go), then the frame's events are applied.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/input/Input.h"

namespace pellora {

class InputState {
public:
    static constexpr int kButtons = 5;

    static InputState& Get();

    void BeginFrame();
    void Reset();

    void MovePointer(Vector2 position) { m_Position = position; }
    void PressButton(int button);
    void ReleaseButton(int button);
    void PressKey(int keycode);
    void ReleaseKey(int keycode);
    void TouchDown(long long finger, Vector2 position);
    void TouchMove(long long finger, Vector2 position);
    void TouchUp(long long finger, Vector2 position, bool canceled = false);
    // Game-controller buttons (SDL_GameControllerButton), from every controller at once.
    void PressPadButton(int button);
    void ReleasePadButton(int button);

    // Wheel steps this frame (x right, y away from the player), summed over the frame's events.
    void Scroll(Vector2 steps) { m_Wheel = m_Wheel + steps; }
    Vector2 wheel() const { return m_Wheel; }

    // The device a press came from (see Input::lastDevice).
    void NoteDevice(InputDevice device) {
        m_Device = device;
        m_DeviceSeen = true;
    }
    bool deviceSeen() const { return m_DeviceSeen; }
    InputDevice device() const { return m_Device; }

    // Whether the button or key already changed this frame (a press and a release never share one).
    bool ButtonChangedThisFrame(int button) const;
    bool KeyChangedThisFrame(int keycode) const;
    bool PadButtonChangedThisFrame(int button) const;
    // This frame's key presses and releases (a recorded session writes them).
    const std::unordered_set<int>& keysDownThisFrame() const { return m_KeysDown; }
    const std::unordered_set<int>& keysUpThisFrame() const { return m_KeysUp; }

    // The raw state, held back from no one (the holder of an input capture reads these).
    bool ButtonDown(int button) const;
    bool ButtonUp(int button) const;
    bool ButtonHeld(int button) const;
    bool KeyDown(int keycode) const { return m_KeysDown.count(keycode) > 0; }
    bool KeyUp(int keycode) const { return m_KeysUp.count(keycode) > 0; }
    bool KeyHeld(int keycode) const { return m_KeysHeld.count(keycode) > 0; }
    const std::vector<Touch>& touches() const { return m_Touches; }
    bool PadButtonDown(int button) const { return m_PadDown.count(button) > 0; }
    bool PadButtonUp(int button) const { return m_PadUp.count(button) > 0; }
    bool PadButtonHeld(int button) const { return m_PadHeld.count(button) > 0; }

    // Whether Input may report it: no capture is held and it was not down when the last one ended.
    bool ButtonSeen(int button) const;
    bool KeySeen(int keycode) const;
    bool PadButtonSeen(int button) const;
    bool TouchSeen(long long finger) const;

    // Press ownership: the interface claims the press of a button that it received (the one now
    // down, or the one that went down and up this frame). The claim lasts until the button is
    // pressed again, so it outlives the element that took it (hidden, moved, or gone with a scene).
    void ClaimPress(int button);
    bool PressClaimed(int button) const;

    // The input capture (see InputCapture).
    void AddCaptureHolder(const void* holder);
    void RemoveCaptureHolder(const void* holder);
    bool captured() const { return !m_CaptureHolders.empty(); }

private:
    friend class Input;
    bool m_Held[kButtons] = {};
    bool m_Down[kButtons] = {};
    bool m_Up[kButtons] = {};
    bool m_Claimed[kButtons] = {};
    Vector2 m_Position;
    std::vector<Touch> m_Touches;
    std::unordered_set<int> m_KeysHeld, m_KeysDown, m_KeysUp;
    std::unordered_set<int> m_PadHeld, m_PadDown, m_PadUp;
    std::vector<const void*> m_CaptureHolders;
    Vector2 m_Wheel;
    InputDevice m_Device = InputDevice::Mouse;
    bool m_DeviceSeen = false;
    // Left over from a capture: unseen until pressed again.
    bool m_ButtonHidden[kButtons] = {};
    std::unordered_set<int> m_KeysHidden, m_PadHidden;
    std::unordered_set<long long> m_FingersHidden;
};

}  // namespace pellora
