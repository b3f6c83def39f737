#include "platform/render/ScreenShape.h"

namespace pellora {

// The desktop draws one pixel per point, whatever the display's scale (the window manager's
// business), so sizes, screenshots and input stay what they have always been.
Uint32 ScreenShape::WindowFlags() {
    return 0;
}

Screen::Insets ScreenShape::HiddenEdgesInPoints() {
    return {};
}

}  // namespace pellora
