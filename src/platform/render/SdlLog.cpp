/*
 * Hands SDL's log messages to the engine's Debug log, prefixed with "SDL: " and sorted by
 * priority.
 */
#include "platform/render/SdlLog.h"

#include <SDL.h>

#include <string>

#include "platform/engine/Debug.h"

namespace pellora {

namespace {
void Output(void*, int category, SDL_LogPriority priority, const char* message) {
    const std::string text = std::string("SDL: ") + (message ? message : "");
    // Priorities rise with severity, so SDL_LOG_PRIORITY_CRITICAL lands here too.
    if (priority >= SDL_LOG_PRIORITY_ERROR)
        Debug::LogError(text);
    else if (priority == SDL_LOG_PRIORITY_WARN)
        Debug::LogWarning(text);
    else
        Debug::Log(text);
}
}  // namespace

void SdlLog::Route() {
    SDL_LogSetOutputFunction(&Output, nullptr);
}

}  // namespace pellora
