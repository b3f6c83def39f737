#include "platform/render/Window.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Screen.h"
#include "platform/render/ScreenShape.h"

namespace pellora {

namespace {
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    bool headless = false;
    bool fullscreen = false;
    bool videoInitialised = false;
    std::uint64_t generation = 0;
    // Set from SDL's event watch (which runs inside whoever pumps events) and applied by the
    // render system, so the window is never changed from inside an event callback.
    std::atomic<bool> toggleFullscreen{false};
    std::atomic<bool> sizeChanged{false};
    // The last windowed size and place, kept while fullscreen covers them.
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;
};

WindowState& S() {
    static WindowState state;
    return state;
}

void NoteWindowedPlacement() {
    auto& s = S();
    if (!s.window || s.fullscreen || (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN)) return;
    SDL_GetWindowPosition(s.window, &s.windowedX, &s.windowedY);
    SDL_GetWindowSize(s.window, &s.windowedW, &s.windowedH);
}

// The safe area's insets, from points to pixels. A headless run has no edges to hide.
void UpdateSafeArea() {
    if (!S().window) {
        Screen::SetSafeAreaInsets({});
        return;
    }
    const Screen::Insets points = ScreenShape::HiddenEdgesInPoints();
    const float ratio = Screen::pixelsPerPoint();
    Screen::SetSafeAreaInsets(
        {points.top * ratio, points.right * ratio, points.bottom * ratio, points.left * ratio});
}

// The drawing size in pixels, and how many of them a window point holds (a window drawn at the
// display's density has more pixels than points; pointer events come in points).
void UpdateScreenSize() {
    auto& s = S();
    int w = 0, h = 0;
    if (s.renderer && SDL_GetRendererOutputSize(s.renderer, &w, &h) == 0 && w > 0 && h > 0)
        Screen::SetSize(w, h);
    int pw = 0, ph = 0;
    if (s.window) SDL_GetWindowSize(s.window, &pw, &ph);
    Screen::SetPixelsPerPoint(pw > 0 && w > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1.0f);
    UpdateSafeArea();
}

// Whether a Wayland compositor could be reached. Its client library looks for the socket in
// XDG_RUNTIME_DIR and, without that folder, prints an error line of its own on standard error.
bool WaylandReachable() {
    const char* socket = std::getenv("WAYLAND_SOCKET");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (socket && *socket) || (display && display[0] == '/') || (runtime && runtime[0] == '/');
}

// SDL tries its video drivers in turn; one that cannot work is left out of the list when the
// player named none, so that only the game's own message reaches the terminal.
void LeaveOutUnreachableDrivers() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) || WaylandReachable()) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || std::strcmp(name, "wayland") == 0) continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(name);
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

int SDLCALL WatchEvents(void*, SDL_Event* event) {
    auto& s = S();
    if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                           event->window.event == SDL_WINDOWEVENT_RESIZED))
        s.sizeChanged = true;
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_F11 && !event->key.repeat)
        s.toggleFullscreen = true;
    return 1;
}
}  // namespace

void Window::Open(const WindowOptions& options) {
    Close();
    auto& s = S();
    int w = options.width > 0 ? options.width : 540;
    int h = options.height > 0 ? options.height : 960;
    s.headless = options.headless;
    // Sprites are drawn scaled to the window: nearest sampling makes their edges jagged. SDL reads
    // the hint as each texture is made, so it holds for every texture of this renderer.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.headless) {
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s.surface) throw Exception(std::string("cannot make the off-screen surface: ") + SDL_GetError());
        s.renderer = SDL_CreateSoftwareRenderer(s.surface);
        if (!s.renderer) {
            SDL_FreeSurface(s.surface);
            s.surface = nullptr;
            throw Exception(std::string("cannot make the software renderer: ") + SDL_GetError());
        }
    } else {
        LeaveOutUnreachableDrivers();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw Exception(std::string("cannot open a window: ") + SDL_GetError());
        s.videoInitialised = true;
        // Without a display SDL falls back to a driver that shows nothing: the game would run
        // unseen and never end. Say so instead.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            Close();
            throw Exception(std::string("no display to open a window on (SDL video driver '") + driver +
                            "')");
        }
        s.window = SDL_CreateWindow(options.title.c_str(), options.x, options.y, w, h,
                                    SDL_WINDOW_RESIZABLE | ScreenShape::WindowFlags());
        if (!s.window) {
            std::string error = SDL_GetError();
            Close();
            throw Exception("cannot open the window: " + error);
        }
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!s.renderer) {
            Debug::LogWarning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!s.renderer) {
            std::string error = SDL_GetError();
            Close();
            throw Exception("cannot make a renderer: " + error);
        }
        SDL_AddEventWatch(WatchEvents, nullptr);
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    ++s.generation;
    Screen::SetSize(w, h);
    UpdateScreenSize();
    NoteWindowedPlacement();
    if (options.fullscreen) SetFullscreen(true);
}

void Window::Close() {
    auto& s = S();
    if (s.window) SDL_DelEventWatch(WatchEvents, nullptr);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.surface) SDL_FreeSurface(s.surface);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.renderer = nullptr;
    s.surface = nullptr;
    s.window = nullptr;
    s.videoInitialised = false;
    s.fullscreen = false;
    s.toggleFullscreen = false;
    s.sizeChanged = false;
    Screen::SetPixelsPerPoint(1);
    Screen::SetSafeAreaInsets({});
}

bool Window::isOpen() {
    return S().renderer != nullptr;
}
bool Window::headless() {
    return S().headless;
}
SDL_Renderer* Window::renderer() {
    return S().renderer;
}
SDL_Window* Window::sdlWindow() {
    return S().window;
}
std::uint64_t Window::rendererGeneration() {
    return S().generation;
}
int Window::width() {
    return Screen::width();
}
int Window::height() {
    return Screen::height();
}
bool Window::fullscreen() {
    return S().fullscreen;
}

void Window::SetFullscreen(bool fullscreen) {
    auto& s = S();
    if (!s.renderer || s.fullscreen == fullscreen) return;
    if (!s.window) {
        s.fullscreen = fullscreen;
        return;
    }
    if (fullscreen) NoteWindowedPlacement();
    if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    s.fullscreen = fullscreen;
    UpdateScreenSize();
}

void Window::ProcessPendingEvents() {
    auto& s = S();
    if (s.toggleFullscreen.exchange(false)) SetFullscreen(!s.fullscreen);
    if (s.sizeChanged.exchange(false)) {
        UpdateScreenSize();
        NoteWindowedPlacement();
    } else if (s.window) {
        UpdateSafeArea();  // the page may change its insets without a resize
    }
}

bool Window::WindowedPlacement(int& x, int& y, int& width, int& height) {
    auto& s = S();
    // Not fullscreen: the window as it is now (a move need not have been seen as an event yet).
    NoteWindowedPlacement();
    if (!s.window || s.windowedW <= 0 || s.windowedH <= 0) return false;
    x = s.windowedX;
    y = s.windowedY;
    width = s.windowedW;
    height = s.windowedH;
    return true;
}

bool Window::Fits(int x, int y, int width, int height) {
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp) LeaveOutUnreachableDrivers();  // as the opening does: no driver's own complaints
    if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return true;  // the opening will say why
    bool fits = false;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays && !fits; ++i) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(i, &area) != 0) continue;
        const bool sizeFits = width <= area.w && height <= area.h;
        const bool placeFits =
            x == WindowOptions::kCentred ||
            (x >= area.x && y >= area.y && x + width <= area.x + area.w && y + height <= area.y + area.h);
        fits = sizeFits && placeFits;
    }
    if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fits;
}

bool Window::ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto parse = [](const char* b, const char* e, int& out) {
        auto [p, ec] = std::from_chars(b, e, out);
        return ec == std::errc() && p == e && out >= kMinSide && out <= kMaxSide;
    };
    int w = 0, h = 0;
    if (!parse(text.data(), text.data() + x, w) || !parse(text.data() + x + 1, text.data() + text.size(), h))
        return false;
    width = w;
    height = h;
    return true;
}

bool Window::UsableSize(int& width, int& height) {
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp) LeaveOutUnreachableDrivers();
    if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect area;
    const bool known = SDL_GetNumVideoDisplays() > 0 && SDL_GetDisplayUsableBounds(0, &area) == 0 &&
                       area.w > 0 && area.h > 0;
    if (known) {
        width = area.w;
        height = area.h;
    }
    if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return known;
}

}  // namespace pellora
