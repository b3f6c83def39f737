#pragma once
// The one window of the process and its renderer. On the desktop a resizable window (F11 toggles
// fullscreen); headless the software renderer draws into an off-screen surface of the same size, so
// frames and screenshots come out the same without a display. The screen size follows the window.
#include <SDL.h>

#include <cstdint>
#include <string>

namespace pellora {

struct WindowOptions {
    static constexpr int kCentred = SDL_WINDOWPOS_CENTERED;
    int width = 540;  // portrait phone proportions
    int height = 960;
    bool headless = false;
    std::string title = "Pellora";
    int x = kCentred;  // where the window's top-left corner goes on the desktop
    int y = kCentred;
    bool fullscreen = false;
};

class Window {
public:
    // Opens the window (closing an earlier one). Raises Exception when there is no display (SDL
    // found only its off-screen or dummy driver) or when neither a window nor a
    // software renderer can be had.
    static void Open(const WindowOptions& options);
    static void Close();
    static bool isOpen();
    static bool headless();

    // Null while no window is open.
    static SDL_Renderer* renderer();
    static SDL_Window* sdlWindow();
    // Changes each time a renderer is made, so textures made for an earlier one are never reused.
    static std::uint64_t rendererGeneration();

    // Drawing size in pixels (what Screen reports).
    static int width();
    static int height();

    // Applies window events gathered since the last call (resize, fullscreen toggle); the render
    // system calls it before each frame.
    static void ProcessPendingEvents();
    // Headless there is nothing to resize: the state is only kept.
    static void SetFullscreen(bool fullscreen);
    static bool fullscreen();
    // The size and place of the window when it is not fullscreen (what a next start restores).
    // False headless or with no window.
    static bool WindowedPlacement(int& x, int& y, int& width, int& height);
    // Whether a window of that size, at that place (kCentred or a desktop position), lies within
    // the usable area of a display (the dummy driver's too).
    static bool Fits(int x, int y, int width, int height);
    // The usable area of the first display (without the panels and docks); false when none is known.
    static bool UsableSize(int& width, int& height);

    // Window sides the command line accepts, in pixels.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 16384;
    // Parses "WxH" (each side kMinSide..kMaxSide); false when the text is not of that form.
    static bool ParseSize(const std::string& text, int& width, int& height);
};

}  // namespace pellora
