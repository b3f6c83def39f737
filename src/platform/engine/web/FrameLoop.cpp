#include "platform/engine/FrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace pellora {

namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
    std::uint64_t frames = 0;
};
Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void Tick() {
    Loop& loop = TheLoop();
    if (!loop.frame) return;
    if (loop.frame()) {
        if (++loop.frames == 1) EM_ASM(if (Module["onFirstFrame"]) Module["onFirstFrame"]());
        return;
    }
    emscripten_cancel_main_loop();
    int code = loop.finish();
    // What the run held (the engine, the window) goes now, as when the desktop's loop returns.
    auto frame = std::exchange(loop.frame, {});
    auto finish = std::exchange(loop.finish, {});
    frame = {};
    finish = {};
    EM_ASM(
        {
            if (Module["onRunEnd"]) Module["onRunEnd"]($0);
        },
        code);
}
}  // namespace

int FrameLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
    Loop& loop = TheLoop();
    loop.frame = std::move(frame);
    loop.finish = std::move(finish);
    // Paced by the browser's animation frames; main returns and the runtime stays.
    EM_ASM(Module["pelloraLoopStarted"] = true);
    emscripten_set_main_loop(Tick, 0, 0);
    return 0;
}

std::uint64_t FrameLoop::frames() {
    return TheLoop().frames;
}

}  // namespace pellora
