#include "platform/audio/SoundContext.h"

#include <emscripten.h>

namespace pellora {

// SDL's audio takes the page's context from Module.SDL2.audioContext, and makes one itself only
// where there is none.
bool SoundContext::Ready() {
    return EM_ASM_INT(return Module["SDL2"] && Module["SDL2"].audioContext ? 1 : 0;) != 0;
}

}  // namespace pellora
