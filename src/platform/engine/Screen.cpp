#include "platform/engine/Screen.h"

namespace pellora {

namespace {
// Portrait phone proportions until a window or surface says otherwise.
int g_Width = 540;
int g_Height = 960;
int g_SleepTimeout = Screen::SystemSetting;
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
int Screen::sleepTimeout() {
    return g_SleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    g_SleepTimeout = timeout;
}

}  // namespace pellora
