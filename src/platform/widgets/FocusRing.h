#pragma once
// The keyboard and controller focus's look: a bright ring down the middle of a dark one, with round
// ends, a little outside the focused control. One look for the panels' buttons and for anything
// else drawn over them (the stand-in ad's close button).
#include <SDL.h>

namespace pellora {

class FocusRing {
public:
    // Around `rect` (pixels); `unit` is the pixel size of the ring's design unit, so the ring is as
    // bold beside a control of the same size on every screen.
    static void Draw(SDL_Renderer* renderer, SDL_FRect rect, float unit);
};

}  // namespace pellora
