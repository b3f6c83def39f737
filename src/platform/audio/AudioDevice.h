#pragma once
// The sound device, opened on a thread of its own. Finding a device can take a tenth of a second
// (SDL probing ALSA on a machine without sound), and no frame should wait for that: the game draws
// its first frames while the device opens, and sounds start once it is open. One device per process
// (SDL_mixer's state is global); only the main thread plays through it, and only once ready().
#include <string>

namespace pellora {

class AudioDevice {
public:
    enum class State { Closed, Opening, Open, Failed };

    // Starts opening the device unless it is open or opening; returns at once.
    static void OpenInBackground();
    // Closes an open device (halting its sounds); one still opening closes as soon as it is open.
    // The thread is never waited for: a program ending while the device opens does not wait either.
    static void Close();
    static State state();
    // Whether sounds can play. Where there are no threads (the browser) the device waits for the
    // page's sound context (SoundContext), and opens here once there is one.
    static bool ready();
    // Why the last opening failed, once (empty when it did not, or was already taken).
    static std::string TakeError();
};

}  // namespace pellora
