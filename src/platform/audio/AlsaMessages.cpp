#include "platform/audio/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace pellora {

namespace {
// snd_lib_error_handler_t and snd_lib_error_set_handler, as alsa/error.h declares them.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                              ...);
using SetHandler = int (*)(ErrorHandler);

// A bound on what is kept: a device that fails again and again must not grow it for ever.
constexpr std::size_t kMaxKept = 200;

struct Caught {
    std::mutex mutex;
    std::vector<std::string> lines;
};

Caught& C() {
    // Never destroyed: the device thread may still report while statics go away.
    static Caught* c = new Caught;
    return *c;
}

void Keep(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string entry = std::string("ALSA ") + (file ? file : "?") + ":" + std::to_string(line) + " (" +
                        (function ? function : "?") + "): " + text;
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (c.lines.size() < kMaxKept) c.lines.push_back(std::move(entry));
}
}  // namespace

void AlsaMessages::Catch() {
    static bool done = false;
    if (done) return;
    done = true;
    // Kept loaded for the program's life: SDL's own load of the library then shares this handler.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(&Keep);
}

std::vector<std::string> AlsaMessages::Take() {
    auto& c = C();
    std::lock_guard lock(c.mutex);
    return std::exchange(c.lines, {});
}

}  // namespace pellora
