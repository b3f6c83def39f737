#pragma once
// Pointer events for the interface. Each frame (after input) a press goes to the topmost widget
// that catches the pointer, or rather to the nearest handler on it or its parents (a button); a
// release on the same handler is a click. Moving the pressed pointer 10 pixels starts a drag of the
// nearest scroll view, which takes the press away from the button. RaycastAll answers which
// elements lie under a screen position (topmost first); IsPointerOverGameObject asks it for the
// pointer's last position.
//
// A press belongs to whoever received it: a press that went down over any element of the
// interface is the interface's for as long as it lasts, whatever its handler then does (hide the
// element, move it, reload the scene). Gameplay asks PressBeganOutsideInterface, never whether the
// pointer is over the interface now: a quick click is pressed and released in one frame, and by the
// time gameplay looks, the button that took it may be gone.
#include <vector>

#include "platform/engine/Math.h"

namespace pellora {

class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
};

// One frame of the primary pointer.
struct PointerSample {
    Vector2 position;  // screen pixels, origin bottom left
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    // The press in progress was taken away without a release (an input capture began): it ends
    // without a click.
    bool canceled = false;
};

class EventSystem {
public:
    static constexpr float kDragThreshold = 10;  // pixels

    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    static bool IsPointerOverGameObject(Vector2 screenPosition);
    // At the pointer's last known position.
    static bool IsPointerOverGameObject();

    // Whether the primary pointer's latest press (the one down now, or the last one) began outside
    // the interface, so that gameplay may take it as a tap.
    static bool PressBeganOutsideInterface();

    // Feeds one frame of the pointer (the engine does this from Input each frame).
    static void ProcessPointer(const PointerSample& sample);
    // Off: the frame loop stops reading Input, so tests feed ProcessPointer themselves.
    static void SetReadInput(bool read);
};

}  // namespace pellora
