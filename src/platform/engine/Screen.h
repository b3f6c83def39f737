#pragma once
// The screen the game draws on: its size in pixels and whether it may dim. The window (or the
// off-screen surface of a headless run) sets the size; input and the camera read it.
namespace pellora {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);

    // Drawing pixels per window point: 1 for a desktop window; in the browser the screen's pixel
    // density, as the canvas is drawn in device pixels. Pointer positions come in points and are
    // turned into pixels with it; sizes meant for the eye (the smallest legible text) grow with it.
    static float pixelsPerPoint();
    static void SetPixelsPerPoint(float ratio);

    // What a phone's notch, rounded corners and system bars cover at each edge, in pixels (all 0
    // on the desktop). Controls and readouts keep inside; backdrops still fill the whole screen.
    struct Insets {
        float top = 0, right = 0, bottom = 0, left = 0;
        bool operator==(const Insets&) const = default;
    };
    static Insets safeAreaInsets();
    static void SetSafeAreaInsets(Insets insets);

    // Seconds of inactivity before the display may sleep; NeverSleep keeps it on.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace pellora
