#pragma once
// A mouse through SDL's own event queue, as a real one's presses arrive. Headless, the queue is
// down; SdlEventQueue brings it up for a test, and the input system drains it every frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Math.h"
#include "platform/engine/Screen.h"

namespace pellora::test {

class SdlEventQueue {
public:
    SdlEventQueue() { EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    ~SdlEventQueue() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    SdlEventQueue(const SdlEventQueue&) = delete;
    SdlEventQueue& operator=(const SdlEventQueue&) = delete;
};

// Queues a left-button press (SDL_MOUSEBUTTONDOWN) or release (SDL_MOUSEBUTTONUP) at a screen
// position in the input layer's pixels (origin bottom left).
inline void PushMouseButton(Uint32 type, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = Screen::height() - static_cast<Sint32>(at.y);  // SDL counts from the top
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Press and release in one frame: a quick mouse click or a touchpad tap.
inline void PushQuickClick(Vector2 at) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, at);
    PushMouseButton(SDL_MOUSEBUTTONUP, at);
}

}  // namespace pellora::test
