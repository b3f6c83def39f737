#include "platform/input/InputSystem.h"

#include <SDL.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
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
}  // namespace

InputSystem::InputSystem() {
    InputState::Get().Reset();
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
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    InputState& s = InputState::Get();
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_MOUSEMOTION:
            s.MovePointer(FromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            s.MovePointer(FromWindow(e.button.x, e.button.y));
            int b = ButtonIndex(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                s.PressButton(b);
            else
                s.ReleaseButton(b);
            break;
        }
        case SDL_FINGERDOWN:
            s.TouchDown(static_cast<long long>(e.tfinger.fingerId), FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            s.TouchMove(static_cast<long long>(e.tfinger.fingerId), FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            s.TouchUp(static_cast<long long>(e.tfinger.fingerId), FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) s.PressKey(static_cast<int>(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            s.ReleaseKey(static_cast<int>(e.key.keysym.sym));
            break;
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
