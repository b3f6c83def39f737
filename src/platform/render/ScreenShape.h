#pragma once
// What the display does to the window beyond its size: whether the window is drawn at the
// display's pixel density, and what the screen's edges hide (a phone's notch, rounded corners,
// system bars). A desktop window is drawn at one pixel per point and nothing hides its edges; in
// the browser the canvas is drawn in device pixels and the page says what the edges hide.
#include <SDL.h>

#include "platform/engine/Screen.h"

namespace pellora {

class ScreenShape {
public:
    // Added to the window's flags when it is made.
    static Uint32 WindowFlags();
    // What the edges hide, in window points (CSS pixels in the browser): asked for every frame, so
    // it must be cheap.
    static Screen::Insets HiddenEdgesInPoints();
};

}  // namespace pellora
