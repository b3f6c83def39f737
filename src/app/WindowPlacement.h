#pragma once
// The window's size, place and fullscreen from one start to the next. A window opened without
// --window takes the last run's size and place when they still fit a display (the place alone
// not fitting: centred; the size not fitting: the default size, centred). A default taller than
// the screen (540x960 on a 1280x800 handheld) shrinks to 90 % of it, keeping its shape. Headless
// runs always take the command line's size and remember nothing, so their frames stay the same.
#include "app/AppOptions.h"
#include "platform/render/Window.h"

namespace pellora {

class WindowPlacement {
public:
    static constexpr const char* kXKey = "WindowX";
    static constexpr const char* kYKey = "WindowY";
    static constexpr const char* kWidthKey = "WindowWidth";
    static constexpr const char* kHeightKey = "WindowHeight";

    static WindowOptions Choose(const AppOptions& options);
    // Keeps the open window's windowed size, place and fullscreen for the next start.
    static void Remember();
};

}  // namespace pellora
