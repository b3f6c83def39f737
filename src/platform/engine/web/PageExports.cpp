// What the browser's page may call (web/CONTRACT.md): the run report of the moment and the frame
// count. Kept in the program's exports by the link options.
#include <emscripten.h>

#include <string>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/RunReport.h"

extern "C" {

// The report as --report would write it now; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pellora_report() {
    static std::string text;
    text = pellora::RunReport::Live();
    return text.c_str();
}

// A double: JavaScript reads it as a plain number.
EMSCRIPTEN_KEEPALIVE double pellora_frame_count() {
    return static_cast<double>(pellora::FrameLoop::frames());
}
}
