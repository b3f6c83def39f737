#include "platform/render/EdgeFill.h"

#include <algorithm>

namespace pellora {

namespace {
struct Span {
    float from, to;      // on screen
    int src, srcLength;  // in the texture
};
}  // namespace

void EdgeFill::Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst,
                    const SDL_FRect& wanted) {
    // A pixel past each side: a renderer rounds a strip's position and width separately and could
    // leave the last column bare; what lies outside the target is clipped anyway.
    const SDL_FRect area{wanted.x - 1, wanted.y - 1, wanted.w + 2, wanted.h + 2};
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw < 1 || th < 1) return;
    // One pixel in from the border where there is one: a rasteriser may leave the outermost
    // pixels half-covered.
    const int left = tw > 2 ? 1 : 0, right = tw > 2 ? tw - 2 : tw - 1;
    const int top = th > 2 ? 1 : 0, bottom = th > 2 ? th - 2 : th - 1;
    // The strips reach a pixel into the picture: the picture and a strip round their shared edge
    // each their own way, which could leave a column of the clear colour between them.
    constexpr float kOverlap = 1;
    const Span columns[3] = {{area.x, dst.x + kOverlap, left, 1},
                             {dst.x, dst.x + dst.w, 0, tw},
                             {dst.x + dst.w - kOverlap, area.x + area.w, right, 1}};
    const Span rows[3] = {{area.y, dst.y + kOverlap, top, 1},
                          {dst.y, dst.y + dst.h, 0, th},
                          {dst.y + dst.h - kOverlap, area.y + area.h, bottom, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const Span& col = columns[c];
            const Span& row = rows[r];
            // The picture itself, then only the parts of the area it leaves bare.
            const float x0 = c == 1 ? col.from : std::max(col.from, area.x);
            const float x1 = c == 1 ? col.to : std::min(col.to, area.x + area.w);
            const float y0 = r == 1 ? row.from : std::max(row.from, area.y);
            const float y1 = r == 1 ? row.to : std::min(row.to, area.y + area.h);
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect src{col.src, row.src, col.srcLength, row.srcLength};
            const SDL_FRect to{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopyF(renderer, texture, &src, &to);
        }
    }
}

}  // namespace pellora
