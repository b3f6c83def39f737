#pragma once
// The program's frame loop. On the desktop it loops on the calling thread; in the browser each
// frame is one callback of the browser's animation frames, so the page stays responsive, and Run
// returns at once (the run goes on after main has returned).
#include <cstdint>
#include <functional>

namespace pellora {

class FrameLoop {
public:
    // Calls `frame` until it returns false, then `finish`, whose result is the run's exit code.
    // The desktop returns that code; the browser returns 0 at once and hands the code to the page
    // when the run ends. Both functions are destroyed after `finish` has run.
    static int Run(std::function<bool()> frame, std::function<int()> finish);
    // Frames run so far by the loop.
    static std::uint64_t frames();
};

}  // namespace pellora
