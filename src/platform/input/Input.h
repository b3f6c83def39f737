#pragma once
// What the player does this frame: the pointer (mouse buttons, or touches, which SDL also reports
// as the left mouse button), its position, touches and keys. The input system fills it at the start
// of each frame, before any behaviour runs, from SDL events or from an input script.
//
// Positions are in screen pixels with the origin at the bottom-left corner, y upwards (the top-right
// corner is (Screen::width(), Screen::height())). Mouse buttons: 0 left (and the first touch),
// 1 right, 2 middle. Keys by SDL keycode (SDLK_SPACE) or by SDL key name ("Space", "A", "Left").
// Game-controller buttons by SDL_GameControllerButton, from any controller plugged in (the left
// stick pushed left or right counts as the D-pad's left or right), or from an input script's
// virtual controller; names are SDL's ("a", "b", "start", "dpleft", ...).
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace pellora {

// The kind of device the player used last: hints name its controls ("Click", "Tap", key names,
// controller buttons).
enum class InputDevice { Mouse, Touch, Keyboard, Controller };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    long long fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static bool GetMouseButton(int button);      // held
    // The pointer's last known position; after a touch it stays where the finger lifted.
    static Vector2 mousePosition();

    // The mouse wheel's steps this frame: x to the right, y away from the player (up).
    static Vector2 mouseScrollDelta();

    static int touchCount();           // touches down or ended this frame
    static Touch GetTouch(int index);  // checked: std::out_of_range outside 0..touchCount()-1

    static bool GetKeyDown(int keycode);
    static bool GetKeyUp(int keycode);
    static bool GetKey(int keycode);
    // Unknown names raise ArgumentError.
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static bool GetKey(const std::string& name);
    static int KeyFromName(const std::string& name);

    static bool GetPadButtonDown(int button);
    static bool GetPadButtonUp(int button);
    static bool GetPadButton(int button);
    // SDL's game-controller button names; unknown names raise ArgumentError.
    static int PadButtonFromName(const std::string& name);

    // The device used last (the mouse moved, its button or wheel; a finger; a key; a controller
    // button or stick; an input script's pointer lines count as touches). Before any: touch on the
    // phone, the mouse elsewhere.
    static InputDevice lastDevice();
};

}  // namespace pellora
