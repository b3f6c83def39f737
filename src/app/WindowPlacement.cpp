#include "app/WindowPlacement.h"

#include "core/GameSettings.h"
#include "platform/prefs/PlayerPrefs.h"

namespace pellora {

WindowOptions WindowPlacement::Choose(const AppOptions& options) {
    WindowOptions w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.headless = options.headless;
    if (options.headless) return w;
    w.fullscreen = GameSettings::Fullscreen();
    if (options.windowGiven || !PlayerPrefs::HasKey(kWidthKey) || !PlayerPrefs::HasKey(kHeightKey)) return w;
    const int width = PlayerPrefs::GetInt(kWidthKey), height = PlayerPrefs::GetInt(kHeightKey);
    if (width < Window::kMinSide || height < Window::kMinSide || width > Window::kMaxSide ||
        height > Window::kMaxSide ||
        !Window::Fits(WindowOptions::kCentred, WindowOptions::kCentred, width, height))
        return w;
    w.width = width;
    w.height = height;
    if (PlayerPrefs::HasKey(kXKey) && PlayerPrefs::HasKey(kYKey)) {
        const int x = PlayerPrefs::GetInt(kXKey), y = PlayerPrefs::GetInt(kYKey);
        if (Window::Fits(x, y, width, height)) {
            w.x = x;
            w.y = y;
        }
    }
    return w;
}

void WindowPlacement::Remember() {
    int x = 0, y = 0, width = 0, height = 0;
    if (!Window::WindowedPlacement(x, y, width, height)) return;
    PlayerPrefs::SetInt(kXKey, x);
    PlayerPrefs::SetInt(kYKey, y);
    PlayerPrefs::SetInt(kWidthKey, width);
    PlayerPrefs::SetInt(kHeightKey, height);
    PlayerPrefs::SetBool(GameSettings::kFullscreenKey, Window::fullscreen());
}

}  // namespace pellora
