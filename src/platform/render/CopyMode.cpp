/*
 * Picks the blend and scale mode of a texture copy from its opacity, alpha and geometry. Set()
 * stores the choice on the texture, where it stays, so it must run again before a copy that
 * differs. Switching g_PlainCopies off forces blending and linear filtering.
 */
#include "platform/render/CopyMode.h"

#include <cmath>

namespace pellora {

namespace {
bool g_PlainCopies = true;

bool Whole(float v) {
    return v == std::floor(v);
}
}  // namespace

void CopyMode::SetPlainCopies(bool on) {
    g_PlainCopies = on;
}

CopyMode::Mode CopyMode::Choose(SDL_Texture* texture, Opacity opacity, std::uint8_t alpha,
                                const SDL_Rect* src, const SDL_FRect* dst) {
    int tw = 0, th = 0;
    // With no size known, insideRing is false, so only opacity.whole can still make the copy
    // plain.
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) tw = th = 0;
    const SDL_Rect part = src ? *src : SDL_Rect{0, 0, tw, th};
    const bool ownSize = g_PlainCopies && dst && part.w > 0 && dst->w == static_cast<float>(part.w) &&
                         dst->h == static_cast<float>(part.h) && Whole(dst->x) && Whole(dst->y);
    // In a texture 100 wide, x = 1 with w = 98 passes, since 99 <= 99.
    const bool insideRing =
        part.x >= 1 && part.y >= 1 && part.x + part.w <= tw - 1 && part.y + part.h <= th - 1;
    const bool opaque = opacity.whole || (ownSize && opacity.inside && insideRing);
    return {g_PlainCopies && opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
            ownSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear};
}

void CopyMode::Set(SDL_Texture* texture, Opacity opacity, std::uint8_t alpha, const SDL_Rect* src,
                   const SDL_FRect* dst) {
    const Mode mode = Choose(texture, opacity, alpha, src, dst);
    SDL_SetTextureScaleMode(texture, mode.scale);
    SDL_SetTextureBlendMode(texture, mode.blend);
}

}  // namespace pellora
