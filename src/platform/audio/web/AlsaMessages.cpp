#include "platform/audio/AlsaMessages.h"

namespace pellora {

// The browser plays through WebAudio: there is no ALSA to quiet.
void AlsaMessages::Catch() {}

std::vector<std::string> AlsaMessages::Take() {
    return {};
}

}  // namespace pellora
