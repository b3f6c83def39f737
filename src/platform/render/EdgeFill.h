#pragma once
// Draws a picture and carries its outermost rows and columns on to the edges of an area (the
// screen), so a background drawn for one window shape covers every other shape in its own colours
// instead of leaving bars of the clear colour beside it. Corners take the corner pixel.
#include <SDL.h>

namespace pellora {

class EdgeFill {
public:
    // Copies the texture to dst, then stretches its edge pixels over the rest of the area.
    static void Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst,
                     const SDL_FRect& area);
};

}  // namespace pellora
