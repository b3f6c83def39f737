#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/input/InputState.h"

namespace pellora {

InputState& InputState::Get() {
    static InputState state;
    return state;
}

void InputState::BeginFrame() {
    for (int b = 0; b < kButtons; ++b) m_Down[b] = m_Up[b] = false;
    m_Wheel = {};
    m_KeysDown.clear();
    m_KeysUp.clear();
    m_PadDown.clear();
    m_PadUp.clear();
    std::erase_if(m_Touches, [this](const Touch& t) {
        const bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (gone) m_FingersHidden.erase(t.fingerId);
        return gone;
    });
    for (auto& t : m_Touches) t.phase = TouchPhase::Stationary;
}

void InputState::Reset() {
    *this = InputState{};
}

void InputState::PressButton(int button) {
    // A repeated press of a held button is ignored, so a press yields one down mark. A real new
    // press also lifts the hidden and claimed marks.
    if (button < 0 || button >= kButtons || m_Held[button]) return;
    m_Held[button] = m_Down[button] = true;
    m_ButtonHidden[button] = false;
    m_Claimed[button] = false;
}

void InputState::ReleaseButton(int button) {
    if (button < 0 || button >= kButtons || !m_Held[button]) return;
    m_Held[button] = false;
    // The down mark is left alone: a click that fits in one frame reports both down and up, with
    // held false.
    m_Up[button] = true;
}

void InputState::PressKey(int keycode) {
    // insert reports false for a key already held, so key repeat makes no new down.
    if (!m_KeysHeld.insert(keycode).second) return;
    m_KeysDown.insert(keycode);
    m_KeysHidden.erase(keycode);
}

void InputState::ReleaseKey(int keycode) {
    // A release without a recorded press leaves no up mark.
    if (m_KeysHeld.erase(keycode)) m_KeysUp.insert(keycode);
}

void InputState::PressPadButton(int button) {
    if (!m_PadHeld.insert(button).second) return;
    m_PadDown.insert(button);
    m_PadHidden.erase(button);
}

void InputState::ReleasePadButton(int button) {
    if (m_PadHeld.erase(button)) m_PadUp.insert(button);
}

bool InputState::PadButtonChangedThisFrame(int button) const {
    return m_PadDown.count(button) || m_PadUp.count(button);
}

void InputState::TouchDown(long long finger, Vector2 position) {
    m_Position = position;
    m_FingersHidden.erase(finger);
    // A finger still listed, such as one lifted and put back within a frame, restarts its entry
    // instead of getting a second one.
    for (auto& t : m_Touches)
        if (t.fingerId == finger) {
            t.position = position;
            t.phase = TouchPhase::Began;
            return;
        }
    m_Touches.push_back({finger, position, TouchPhase::Began});
}

void InputState::TouchMove(long long finger, Vector2 position) {
    m_Position = position;
    for (auto& t : m_Touches)
        if (t.fingerId == finger) {
            t.position = position;
            // Began survives movement in the same frame, so the start of the touch is not lost.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
}

void InputState::TouchUp(long long finger, Vector2 position, bool canceled) {
    m_Position = position;
    for (auto& t : m_Touches)
        if (t.fingerId == finger) {
            t.position = position;
            t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        }
}

bool InputState::ButtonChangedThisFrame(int button) const {
    return button >= 0 && button < kButtons && (m_Down[button] || m_Up[button]);
}

bool InputState::KeyChangedThisFrame(int keycode) const {
    return m_KeysDown.count(keycode) || m_KeysUp.count(keycode);
}

namespace {
// Tested before the array access in the queries below, so an unknown button reads as false.
bool ValidButton(int b) {
    return b >= 0 && b < InputState::kButtons;
}
}  // namespace

bool InputState::ButtonDown(int button) const {
    return ValidButton(button) && m_Down[button];
}
bool InputState::ButtonUp(int button) const {
    return ValidButton(button) && m_Up[button];
}
bool InputState::ButtonHeld(int button) const {
    return ValidButton(button) && m_Held[button];
}

// The claim outlasts the release and is cleared by the next PressButton for that button.
void InputState::ClaimPress(int button) {
    if (ValidButton(button)) m_Claimed[button] = true;
}
bool InputState::PressClaimed(int button) const {
    return ValidButton(button) && m_Claimed[button];
}

bool InputState::ButtonSeen(int button) const {
    return !captured() && ValidButton(button) && !m_ButtonHidden[button];
}
bool InputState::KeySeen(int keycode) const {
    return !captured() && !m_KeysHidden.count(keycode);
}
bool InputState::PadButtonSeen(int button) const {
    return !captured() && !m_PadHidden.count(button);
}
bool InputState::TouchSeen(long long finger) const {
    return !captured() && !m_FingersHidden.count(finger);
}

void InputState::AddCaptureHolder(const void* holder) {
    // Each holder is kept once, so a single release is enough however often it acquired.
    if (std::find(m_CaptureHolders.begin(), m_CaptureHolders.end(), holder) == m_CaptureHolders.end())
        m_CaptureHolders.push_back(holder);
}

void InputState::RemoveCaptureHolder(const void* holder) {
    if (!std::erase(m_CaptureHolders, holder) || captured()) return;
    // What is down now (or went up this frame) belongs to the capture: its release stays unseen.
    for (bool& hidden : m_ButtonHidden) hidden = true;
    for (const auto* keys : {&m_KeysHeld, &m_KeysDown, &m_KeysUp})
        m_KeysHidden.insert(keys->begin(), keys->end());
    for (const auto* pads : {&m_PadHeld, &m_PadDown, &m_PadUp})
        m_PadHidden.insert(pads->begin(), pads->end());
    for (const Touch& t : m_Touches) m_FingersHidden.insert(t.fingerId);
}

bool Input::GetMouseButtonDown(int button) {
    const InputState& s = InputState::Get();
    return s.ButtonDown(button) && s.ButtonSeen(button);
}
bool Input::GetMouseButtonUp(int button) {
    const InputState& s = InputState::Get();
    return s.ButtonUp(button) && s.ButtonSeen(button);
}
bool Input::GetMouseButton(int button) {
    const InputState& s = InputState::Get();
    return s.ButtonHeld(button) && s.ButtonSeen(button);
}
Vector2 Input::mousePosition() {
    return InputState::Get().m_Position;
}

int Input::touchCount() {
    const InputState& s = InputState::Get();
    return static_cast<int>(std::count_if(s.touches().begin(), s.touches().end(),
                                          [&s](const Touch& t) { return s.TouchSeen(t.fingerId); }));
}
Touch Input::GetTouch(int index) {
    const InputState& s = InputState::Get();
    int seen = 0;
    // The index counts visible touches only: if the first of two is hidden, index 0 gives the
    // second. When nothing matches, seen has become the number of visible touches, which the
    // message reports.
    for (const Touch& t : s.touches())
        if (s.TouchSeen(t.fingerId) && seen++ == index) return t;
    throw std::out_of_range("touch index " + std::to_string(index) + " outside 0.." + std::to_string(seen));
}

bool Input::GetKeyDown(int keycode) {
    const InputState& s = InputState::Get();
    return s.KeyDown(keycode) && s.KeySeen(keycode);
}
bool Input::GetKeyUp(int keycode) {
    const InputState& s = InputState::Get();
    return s.KeyUp(keycode) && s.KeySeen(keycode);
}
bool Input::GetKey(int keycode) {
    const InputState& s = InputState::Get();
    return s.KeyHeld(keycode) && s.KeySeen(keycode);
}

// While an input capture is held (an ad over the game) the controller is not the game's either.
bool Input::GetPadButtonDown(int button) {
    const InputState& s = InputState::Get();
    return s.PadButtonDown(button) && s.PadButtonSeen(button);
}
bool Input::GetPadButtonUp(int button) {
    const InputState& s = InputState::Get();
    return s.PadButtonUp(button) && s.PadButtonSeen(button);
}
bool Input::GetPadButton(int button) {
    const InputState& s = InputState::Get();
    return s.PadButtonHeld(button) && s.PadButtonSeen(button);
}
int Input::PadButtonFromName(const std::string& name) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID)
        throw ArgumentError("unknown controller button '" + name + "'", "name");
    return static_cast<int>(b);
}

int Input::KeyFromName(const std::string& name) {
    SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    if (k == SDLK_UNKNOWN) throw ArgumentError("unknown key name '" + name + "'", "name");
    return static_cast<int>(k);
}
bool Input::GetKeyDown(const std::string& name) {
    // The name is resolved first, so an unknown one raises even when no key is down.
    return GetKeyDown(KeyFromName(name));
}
bool Input::GetKeyUp(const std::string& name) {
    return GetKeyUp(KeyFromName(name));
}
bool Input::GetKey(const std::string& name) {
    return GetKey(KeyFromName(name));
}

Vector2 Input::mouseScrollDelta() {
    const InputState& s = InputState::Get();
    return s.captured() ? Vector2{} : s.wheel();
}

InputDevice Input::lastDevice() {
    const InputState& s = InputState::Get();
    if (s.deviceSeen()) return s.device();
    return Application::platform() == RuntimePlatform::Android ? InputDevice::Touch : InputDevice::Mouse;
}

}  // namespace pellora
