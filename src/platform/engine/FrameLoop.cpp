/*
 * Blocks the caller through every frame; the call that returns false ends the loop uncounted.
 */
#include "platform/engine/FrameLoop.h"

namespace pellora {

namespace {
std::uint64_t g_Frames = 0;
}

int FrameLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) ++g_Frames;
    return finish();
}

std::uint64_t FrameLoop::frames() {
    return g_Frames;
}

}  // namespace pellora
