#pragma once
// Draws a picture and carries it on to the edges of an area (the screen), so a background drawn
// for one window shape covers every other shape in its own colours instead of leaving bars of the
// clear colour beside it. Above and below, the outermost rows stretch; beside it, either the
// outermost columns stretch or, for art whose outer strips repeat seamlessly (hills that begin
// and end a strip at the same height, no sun or cloud in it), those strips are laid side by side
// out to the area's edges. Corners take the rows of whatever lies beside the picture.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/CopyMode.h"

namespace pellora {

class EdgeFill {
public:
    // Copies the texture to dst, then fills the rest of the area from its edges. tile: the width
    // of each outer strip that repeats, as a share of the picture's width (0: stretch the edge
    // columns). opacity and alpha choose how each copy is drawn (CopyMode; by default blended).
    static void Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst,
                     const SDL_FRect& area, float tile = 0, CopyMode::Opacity opacity = {},
                     std::uint8_t alpha = 255);
    // Whether Draw, with the same arguments, leaves no pixel of the area as it was: its copies
    // cover the area and every one of them is plain (unblended). What was drawn before, such as
    // the clear, is then overwritten whole.
    static bool CoversPlainly(SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& area,
                              float tile = 0, CopyMode::Opacity opacity = {}, std::uint8_t alpha = 255);

private:
    struct Piece {
        SDL_Rect src;  // in the texture
        SDL_FRect to;  // on screen
    };
    // The copies Draw makes, in order; together they cover the area.
    static std::vector<Piece> Pieces(SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& area,
                                     float tile);
};

}  // namespace pellora
