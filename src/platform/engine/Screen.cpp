#include "platform/engine/Screen.h"

#include <algorithm>

namespace pellora {

namespace {
// Portrait phone proportions until a window or surface says otherwise.
int g_Width = 540;
int g_Height = 960;
int g_SleepTimeout = Screen::SystemSetting;
float g_PixelsPerPoint = 1;
Screen::Insets g_SafeAreaInsets;
}  // namespace

int Screen::width() {
    return g_Width;
}
int Screen::height() {
    return g_Height;
}
void Screen::SetSize(int width, int height) {
    g_Width = width > 0 ? width : 1;
    g_Height = height > 0 ? height : 1;
}
float Screen::pixelsPerPoint() {
    return g_PixelsPerPoint;
}
void Screen::SetPixelsPerPoint(float ratio) {
    g_PixelsPerPoint = ratio > 0 ? ratio : 1;
}
Screen::Insets Screen::safeAreaInsets() {
    return g_SafeAreaInsets;
}
// Never negative, and never more than the screen: a safe area is at least empty, not inside out.
void Screen::SetSafeAreaInsets(Insets insets) {
    const float w = static_cast<float>(g_Width), h = static_cast<float>(g_Height);
    insets.left = std::clamp(insets.left, 0.0f, w);
    insets.right = std::clamp(insets.right, 0.0f, w - insets.left);
    insets.top = std::clamp(insets.top, 0.0f, h);
    insets.bottom = std::clamp(insets.bottom, 0.0f, h - insets.top);
    g_SafeAreaInsets = insets;
}
int Screen::sleepTimeout() {
    return g_SleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    g_SleepTimeout = timeout;
}

}  // namespace pellora
