#pragma once
// A rectangle on the screen in pixels, origin at the top left, y down (how drawing sees it).
#include <algorithm>

namespace pellora {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    ScreenRect Intersect(const ScreenRect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    bool Empty() const { return w <= 0 || h <= 0; }
};

}  // namespace pellora
