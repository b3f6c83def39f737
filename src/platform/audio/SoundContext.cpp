/*
 * The variant without a browser page, where nothing delays opening the device.
 */
#include "platform/audio/SoundContext.h"

namespace pellora {

bool SoundContext::Ready() {
    return true;
}

}  // namespace pellora
