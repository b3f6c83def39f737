#include "platform/input/Input.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/engine/Errors.h"
#include "platform/input/InputState.h"

namespace pellora {

InputState& InputState::Get() {
    static InputState state;
    return state;
}

void InputState::BeginFrame() {
    for (int b = 0; b < kButtons; ++b) m_Down[b] = m_Up[b] = false;
    m_KeysDown.clear();
    m_KeysUp.clear();
    std::erase_if(m_Touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : m_Touches) t.phase = TouchPhase::Stationary;
}

void InputState::Reset() {
    *this = InputState{};
}

void InputState::PressButton(int button) {
    if (button < 0 || button >= kButtons || m_Held[button]) return;
    m_Held[button] = m_Down[button] = true;
}

void InputState::ReleaseButton(int button) {
    if (button < 0 || button >= kButtons || !m_Held[button]) return;
    m_Held[button] = false;
    m_Up[button] = true;
}

void InputState::PressKey(int keycode) {
    if (m_KeysHeld.insert(keycode).second) m_KeysDown.insert(keycode);
}

void InputState::ReleaseKey(int keycode) {
    if (m_KeysHeld.erase(keycode)) m_KeysUp.insert(keycode);
}

void InputState::TouchDown(long long finger, Vector2 position) {
    m_Position = position;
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
bool ValidButton(int b) {
    return b >= 0 && b < InputState::kButtons;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && InputState::Get().m_Down[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && InputState::Get().m_Up[button];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && InputState::Get().m_Held[button];
}
Vector2 Input::mousePosition() {
    return InputState::Get().m_Position;
}

int Input::touchCount() {
    return static_cast<int>(InputState::Get().m_Touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& touches = InputState::Get().m_Touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " outside 0.." +
                                std::to_string(touches.size()));
    return touches[index];
}

bool Input::GetKeyDown(int keycode) {
    return InputState::Get().m_KeysDown.count(keycode) > 0;
}
bool Input::GetKeyUp(int keycode) {
    return InputState::Get().m_KeysUp.count(keycode) > 0;
}
bool Input::GetKey(int keycode) {
    return InputState::Get().m_KeysHeld.count(keycode) > 0;
}

int Input::KeyFromName(const std::string& name) {
    SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    if (k == SDLK_UNKNOWN) throw ArgumentError("unknown key name '" + name + "'", "name");
    return static_cast<int>(k);
}
bool Input::GetKeyDown(const std::string& name) {
    return GetKeyDown(KeyFromName(name));
}
bool Input::GetKeyUp(const std::string& name) {
    return GetKeyUp(KeyFromName(name));
}
bool Input::GetKey(const std::string& name) {
    return GetKey(KeyFromName(name));
}

}  // namespace pellora
