// The browser's canvas is drawn in device pixels (SDL sizes its buffer by devicePixelRatio and
// follows changes of it), and the page hands over the safe area's insets (web/CONTRACT.md).
#include "platform/render/ScreenShape.h"

#include <emscripten.h>

namespace pellora {

namespace {
// Module.safeAreaInsets(): {top, right, bottom, left} in CSS pixels; a missing or bad value is 0.
// clang-format off
EM_JS(void, pellora_safe_area_insets, (float* out), {
    const f = Module["safeAreaInsets"];
    let s = {};
    try { s = (typeof f === "function" ? f() : f) || {}; } catch (e) {}
    const keys = ["top", "right", "bottom", "left"];
    for (let i = 0; i < 4; ++i) {
        const v = Number(s[keys[i]]);
        HEAPF32[(out >> 2) + i] = Number.isFinite(v) && v > 0 ? v : 0;
    }
});
// clang-format on
}  // namespace

Uint32 ScreenShape::WindowFlags() {
    return SDL_WINDOW_ALLOW_HIGHDPI;
}

Screen::Insets ScreenShape::HiddenEdgesInPoints() {
    float v[4] = {0, 0, 0, 0};
    pellora_safe_area_insets(v);
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace pellora
