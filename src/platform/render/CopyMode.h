#pragma once
// How a texture copy is drawn. Blending a fully opaque picture at full opacity, and linear
// filtering of a copy at the picture's own size on whole pixels, leave the pixels a plain copy
// leaves, at a cost: most of a window frame is the full-screen backdrop, and a blended, filtered
// copy reads every pixel under it and four texels for each. So such copies go plain; every other
// keeps blending and filtering.
#include <SDL.h>

#include <cstdint>

namespace pellora {

class CopyMode {
public:
    // What a texture's pixels hold: all of them opaque, or all but the outermost ring (a
    // rasteriser leaves those half-covered; a backdrop never draws them).
    struct Opacity {
        bool whole = false;
        bool inside = false;
    };

    struct Mode {
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
    };

    // Blending and sampling for one copy of src (null: the whole texture) onto dst (null: a copy
    // that turns) at alpha. Sampled nearest when the copy is at its own size on whole pixels; then
    // it reads only the texels of src, so it is plain when those are opaque. A filtered copy reads
    // a texel beyond src too, so it is plain only when the whole texture is.
    static Mode Choose(SDL_Texture* texture, Opacity opacity, std::uint8_t alpha, const SDL_Rect* src,
                       const SDL_FRect* dst);
    // Sets the texture to the mode Choose gives.
    static void Set(SDL_Texture* texture, Opacity opacity, std::uint8_t alpha, const SDL_Rect* src,
                    const SDL_FRect* dst);
    // Off: every copy blended and filtered, as before (to measure the difference); then no backdrop
    // is plain, so every frame is cleared too.
    static void SetPlainCopies(bool on);
};

}  // namespace pellora
