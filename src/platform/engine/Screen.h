#pragma once
// The screen the game draws on: its size in pixels and whether it may dim. The window (or the
// off-screen surface of a headless run) sets the size; input and the camera read it.
namespace pellora {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);

    // Seconds of inactivity before the display may sleep; NeverSleep keeps it on.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace pellora
