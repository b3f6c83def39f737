#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"

namespace pellora {

namespace {
const bool kInputSystemRegistered =
    Engine::RegisterSystemFactory(0, [] { return std::make_unique<InputSystem>(); });

// SDL numbers the buttons left 1, middle 2, right 3, so right and middle swap places here and
// subtracting one would not do. Another button gives -1.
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

// SDL gives the mouse in window points from the top; Input counts pixels from the bottom (a window
// drawn at the display's density has several pixels to a point).
Vector2 FromWindow(int x, int y) {
    const float ratio = Screen::pixelsPerPoint();
    return {static_cast<float>(x) * ratio,
            static_cast<float>(Screen::height()) - static_cast<float>(y) * ratio};
}
Vector2 FromTouch(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1 - y) * static_cast<float>(Screen::height())};
}

// The key whose press holds the primary pointer (0: none), the controller button that does (-1:
// none), and the finger that does (-1: none).
int g_KeyHoldingPointer = 0;
int g_PadHoldingPointer = -1;
long long g_PointerFinger = -1;
bool g_DirectionTaps = true;
// Whether the application phase is "paused" (the window minimised or hidden, or the app in the
// background): a minimise sends both MINIMIZED and HIDDEN, and the phase changes once.
bool g_AppPaused = false;
// Whether the window has had the keyboard focus: before that, a hidden window is the window
// manager taking it in (reparenting unmaps and maps it again), not the player leaving it.
bool g_WindowFocused = false;

void SetAppPaused(bool paused) {
    if (paused == g_AppPaused) return;
    g_AppPaused = paused;
    if (Engine* engine = Engine::TryCurrent()) engine->SetApplicationPause(paused);
}

// The controllers open now (SDL reports those plugged in at start-up as added, too).
std::vector<SDL_GameController*>& Controllers() {
    static std::vector<SDL_GameController*> open;
    return open;
}
// Which D-pad directions the left stick holds, per axis: -1, 0 or 1.
int g_StickX = 0, g_StickY = 0;

// Called every frame but acts once, after video is up, since the driver's name is known only then.
// The flag is set before the outcome is known, so a failed start is logged once and not retried.
void OpenControllersOnce() {
    static bool tried = false;
    if (tried || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    tried = true;
    // Headless runs have no devices; their controllers are virtual (input scripts).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "dummy") return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::LogWarning(std::string("no game controllers: ") + SDL_GetError());
}

// The gap between the two thresholds keeps a stick resting near one of them from pressing and
// releasing over and over. From 0, a value of 0.4 does nothing and 0.6 presses; back at 0.4 it
// stays pressed, and 0.25 releases it. A jump from 0.6 to -0.6 releases positive, then presses
// negative in the same call.
void StickAxis(int& held, float value, int negative, int positive) {
    const int side = value < 0 ? -1 : 1;
    int want = held;
    if (std::fabs(value) >= InputSystem::kStickPress)
        want = side;  // also straight across from the other side
    else if (std::fabs(value) < InputSystem::kStickRelease || side != held)
        want = 0;
    if (want == held) return;
    if (held != 0) InputSystem::ApplyPadButton(held < 0 ? negative : positive, false);
    held = want;
    if (held != 0) InputSystem::ApplyPadButton(held < 0 ? negative : positive, true);
}

// The primary pointer takes one holder at a time, and its button must not have changed this frame,
// or a press and a release would share it. A refused tap is dropped, not kept for later.
bool PointerPressable(const InputState& s) {
    return g_DirectionTaps && !g_KeyHoldingPointer && g_PadHoldingPointer < 0 && !s.ButtonHeld(0) &&
           !s.ButtonChangedThisFrame(0);
}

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
    g_PadHoldingPointer = -1;
    g_PointerFinger = -1;
    g_DirectionTaps = true;
    g_StickX = g_StickY = 0;
    g_AppPaused = false;
    g_WindowFocused = false;
}

// Turning taps off in the middle of one does not cut it short: the release paths look at the
// holder, not at this flag.
void InputSystem::SetDirectionTaps(bool on) {
    g_DirectionTaps = on;
}

bool InputSystem::directionTaps() {
    return g_DirectionTaps;
}

void InputSystem::ApplyPadButton(int button, bool down) {
    InputState& s = InputState::Get();
    if (down) {
        s.NoteDevice(InputDevice::Controller);
        s.PressPadButton(button);
        const float x = button == SDL_CONTROLLER_BUTTON_DPAD_LEFT    ? kKeyTapLeftX
                        : button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? kKeyTapRightX
                                                                     : -1;
        if (x >= 0 && PointerPressable(s)) {
            s.MovePointer(
                {x * static_cast<float>(Screen::width()), kKeyTapY * static_cast<float>(Screen::height())});
            s.PressButton(0);
            g_PadHoldingPointer = button;
        }
    } else {
        s.ReleasePadButton(button);
        if (button == g_PadHoldingPointer) {
            g_PadHoldingPointer = -1;
            s.ReleaseButton(0);
        }
    }
}

InputSystem& InputSystem::Current() {
    auto* system = Engine::Current().GetSystem<InputSystem>();
    if (!system) throw NullReferenceError("the engine has no input system");
    return *system;
}

// Flags must clear before anything new is recorded. The script follows the devices, so a script
// step waits a frame when a device has just changed the same button.
void InputSystem::OnFrameBegin() {
    InputState::Get().BeginFrame();
    OpenControllersOnce();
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
            s.NoteDevice(InputDevice::Mouse);
            s.MovePointer(FromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            s.MovePointer(FromWindow(e.button.x, e.button.y));
            int b = ButtonIndex(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                s.NoteDevice(InputDevice::Mouse);
                s.PressButton(b);
            } else {
                s.ReleaseButton(b);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            s.NoteDevice(InputDevice::Mouse);
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            s.Scroll({flip * e.wheel.preciseX, flip * e.wheel.preciseY});
            break;
        }
        // The first finger down is the primary pointer, as a mouse's left button, until it lifts.
        case SDL_FINGERDOWN: {
            const auto finger = static_cast<long long>(e.tfinger.fingerId);
            s.NoteDevice(InputDevice::Touch);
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
            s.NoteDevice(InputDevice::Keyboard);
            s.PressKey(key);
            const float x = KeyTapX(key);
            if (x >= 0 && PointerPressable(s)) {
                s.MovePointer({x * static_cast<float>(Screen::width()),
                               kKeyTapY * static_cast<float>(Screen::height())});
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
        // Controllers may come and go at any time.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                Controllers().push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                std::erase(Controllers(), pad);
                SDL_GameControllerClose(pad);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ApplyPadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float value = static_cast<float>(e.caxis.value) / 32767.0f;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                StickAxis(g_StickX, value, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // SDL's y grows downwards
                StickAxis(g_StickY, value, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            break;
        }
        // The application's pause and focus phases follow the window (and the app, on a phone).
        // A window hidden without being minimised (another workspace) is out of sight as well,
        // once it has been in use.
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    g_WindowFocused = true;
                    if (Engine* engine = Engine::TryCurrent()) engine->SetApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (Engine* engine = Engine::TryCurrent()) engine->SetApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetAppPaused(true);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    if (g_WindowFocused) SetAppPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetAppPaused(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetAppPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetAppPaused(false);
            break;
        default:
            break;
    }
}

}  // namespace pellora
