#include "platform/input/InputSystem.h"

#include <SDL.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"

namespace pellora {

namespace {
const bool kRegistered = Engine::RegisterSystemFactory(0, [] { return std::make_unique<InputSystem>(); });

int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// SDL counts window pixels from the top; Input counts from the bottom.
Vector2 FromWindow(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(Screen::height() - y)};
}
Vector2 FromTouch(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1 - y) * static_cast<float>(Screen::height())};
}

// The key whose press holds the primary pointer (0: none), and the finger that does (-1: none).
int g_KeyHoldingPointer = 0;
long long g_PointerFinger = -1;

// Left/A and Right/D tap the left and right half of the screen, as a mouse click there would.
float KeyTapX(int keycode) {
    switch (keycode) {
        case SDLK_LEFT:
        case SDLK_a:
            return InputSystem::kKeyTapLeftX;
        case SDLK_RIGHT:
        case SDLK_d:
            return InputSystem::kKeyTapRightX;
        default:
            return -1;
    }
}
}  // namespace

InputSystem::InputSystem() {
    InputState::Get().Reset();
    g_KeyHoldingPointer = 0;
    g_PointerFinger = -1;
}

InputSystem& InputSystem::Current() {
    auto* system = Engine::Current().GetSystem<InputSystem>();
    if (!system) throw NullReferenceError("the engine has no input system");
    return *system;
}

void InputSystem::OnFrameBegin() {
    InputState::Get().BeginFrame();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandleEvent(event);
    }
    if (m_Script) m_Script->Apply(Time::unscaledTime());
    for (auto& source : m_Sources) source(Time::unscaledTime());
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    InputState& s = InputState::Get();
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        // Touches drive the pointer themselves (below); SDL's mouse copies of them would count twice.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            s.MovePointer(FromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            s.MovePointer(FromWindow(e.button.x, e.button.y));
            int b = ButtonIndex(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                s.PressButton(b);
            else
                s.ReleaseButton(b);
            break;
        }
        // The first finger down is the primary pointer, as a mouse's left button, until it lifts.
        case SDL_FINGERDOWN: {
            const auto finger = static_cast<long long>(e.tfinger.fingerId);
            s.TouchDown(finger, FromTouch(e.tfinger.x, e.tfinger.y));
            if (g_PointerFinger < 0 && !s.ButtonHeld(0)) {
                g_PointerFinger = finger;
                s.PressButton(0);
            }
            break;
        }
        case SDL_FINGERMOTION:
            s.TouchMove(static_cast<long long>(e.tfinger.fingerId), FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP: {
            const auto finger = static_cast<long long>(e.tfinger.fingerId);
            s.TouchUp(finger, FromTouch(e.tfinger.x, e.tfinger.y));
            if (finger == g_PointerFinger) {
                g_PointerFinger = -1;
                s.ReleaseButton(0);
            }
            break;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const int key = static_cast<int>(e.key.keysym.sym);
            s.PressKey(key);
            const float x = KeyTapX(key);
            if (x >= 0 && !g_KeyHoldingPointer && !s.ButtonHeld(0)) {
                s.MovePointer({x * static_cast<float>(Screen::width()), kKeyTapY * static_cast<float>(Screen::height())});
                s.PressButton(0);
                g_KeyHoldingPointer = key;
            }
            break;
        }
        case SDL_KEYUP: {
            const int key = static_cast<int>(e.key.keysym.sym);
            s.ReleaseKey(key);
            if (key == g_KeyHoldingPointer) {
                g_KeyHoldingPointer = 0;
                s.ReleaseButton(0);
            }
            break;
        }
        // The application's pause and focus phases follow the window (and the app, on a phone).
        case SDL_WINDOWEVENT:
            if (Engine* engine = Engine::TryCurrent()) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine->SetApplicationFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine->SetApplicationFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine->SetApplicationPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine->SetApplicationPause(false); break;
                    default: break;
                }
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (Engine* engine = Engine::TryCurrent()) engine->SetApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (Engine* engine = Engine::TryCurrent()) engine->SetApplicationPause(false);
            break;
        default:
            break;
    }
}

}  // namespace pellora
