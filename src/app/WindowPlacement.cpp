/*
 * Chooses the size, place and fullscreen state a new window opens with, and stores those of the
 * open window in the preferences. Choose goes from the options' size to a shrunk default, the
 * stored size and then the stored place, and each early return keeps what was settled so far.
 * Remember writes the keys that Choose reads at the next start.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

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
    if (options.windowGiven) return w;
    // The default on a screen shorter than it (a 1280x800 handheld): as big as fits, same shape.
    int areaW = 0, areaH = 0;
    if (!Window::Fits(WindowOptions::kCentred, WindowOptions::kCentred, w.width, w.height) &&
        Window::UsableSize(areaW, areaH)) {
        // The tighter side sets one scale for both: 540x960 in a usable 1280x800 gives min(2.13,
        // 0.75), so 405x720.
        const double scale = std::min(0.9 * areaW / w.width, 0.9 * areaH / w.height);
        w.width = std::max(Window::kMinSide, static_cast<int>(w.width * scale));
        w.height = std::max(Window::kMinSide, static_cast<int>(w.height * scale));
    }
    if (!PlayerPrefs::HasKey(kWidthKey) || !PlayerPrefs::HasKey(kHeightKey)) return w;
    const int width = PlayerPrefs::GetInt(kWidthKey), height = PlayerPrefs::GetInt(kHeightKey);
    if (width < Window::kMinSide || height < Window::kMinSide || width > Window::kMaxSide ||
        height > Window::kMaxSide ||
        !Window::Fits(WindowOptions::kCentred, WindowOptions::kCentred, width, height))
        return w;
    w.width = width;
    w.height = height;
    // The place is tried only with an accepted size, since whether it fits depends on that size.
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
    // Without a windowed placement nothing is written, so the earlier values stay.
    if (!Window::WindowedPlacement(x, y, width, height)) return;
    PlayerPrefs::SetInt(kXKey, x);
    PlayerPrefs::SetInt(kYKey, y);
    PlayerPrefs::SetInt(kWidthKey, width);
    PlayerPrefs::SetInt(kHeightKey, height);
    PlayerPrefs::SetBool(GameSettings::kFullscreenKey, Window::fullscreen());
}

}  // namespace pellora
