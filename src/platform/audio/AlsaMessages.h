#pragma once
// ALSA prints its own errors straight to standard error (eight lines on a machine without a sound
// card, before SDL says anything). Its handler is set here so they go to the debug log instead.
// libasound is looked up at run time, as SDL itself loads it: without it there is nothing to quiet.
// The device opens on a thread of its own, so the lines are kept until the main thread takes them.
#include <string>
#include <vector>

namespace pellora {

class AlsaMessages {
public:
    // Idempotent; call on the main thread before the audio device is opened.
    static void Catch();
    // The lines caught since the last call, for the debug log.
    static std::vector<std::string> Take();
};

}  // namespace pellora
