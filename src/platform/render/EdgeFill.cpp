#include "platform/render/EdgeFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellora {

namespace {
struct Span {
    float from, to;      // on screen
    int src, srcLength;  // in the texture
};
}  // namespace

std::vector<EdgeFill::Piece> EdgeFill::Pieces(SDL_Texture* texture, const SDL_FRect& dst,
                                              const SDL_FRect& wanted, float tile) {
    std::vector<Piece> pieces;
    // A pixel past each side: a renderer rounds a strip's position and width separately and could
    // leave the last column bare; what lies outside the target is clipped anyway.
    const SDL_FRect area{wanted.x - 1, wanted.y - 1, wanted.w + 2, wanted.h + 2};
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw < 1 || th < 1) return pieces;
    // A rasteriser leaves the outermost pixels half-covered: they are never drawn, or they would
    // show the clear colour through them as a line down the picture's edge. The picture is drawn
    // from the pixel inside them, at its place, and what lies beyond comes from the edges.
    const int left = tw > 2 ? 1 : 0, right = tw > 2 ? tw - 2 : tw - 1;
    const int top = th > 2 ? 1 : 0, bottom = th > 2 ? th - 2 : th - 1;
    const float sx = dst.w / static_cast<float>(tw), sy = dst.h / static_cast<float>(th);
    const float innerLeft = dst.x + static_cast<float>(left) * sx,
                innerRight = dst.x + static_cast<float>(right + 1) * sx;
    const float innerTop = dst.y + static_cast<float>(top) * sy,
                innerBottom = dst.y + static_cast<float>(bottom + 1) * sy;
    // The strips reach a pixel under the picture: the picture and a strip round their shared edge
    // each their own way, which could leave a column of the clear colour between them.
    constexpr float kOverlap = 1;
    std::vector<Span> columns;
    const int tileColumns =
        tile > 0
            ? std::clamp(static_cast<int>(std::lround(tile * static_cast<float>(tw))), 0, (right - left) / 2)
            : 0;
    if (tileColumns >= 2) {
        // Repeating strips, each as wide on screen as its columns are in the picture (whole ones:
        // the part past the area is clipped), laid on from where the picture's own strip would
        // repeat next.
        const float width = static_cast<float>(tileColumns) * sx;
        for (float to = innerLeft; to > area.x; to -= width)
            columns.push_back({to - width, to + kOverlap, left, tileColumns});
        for (float from = innerRight; from < area.x + area.w; from += width)
            columns.push_back({from - kOverlap, from + width, right + 1 - tileColumns, tileColumns});
    } else {
        columns.push_back({area.x, innerLeft + kOverlap, left, 1});
        columns.push_back({innerRight - kOverlap, area.x + area.w, right, 1});
    }
    // The picture itself last, over the strips' overlap.
    columns.push_back({innerLeft, innerRight, left, right + 1 - left});
    const Span rows[3] = {{area.y, innerTop + kOverlap, top, 1},
                          {innerTop, innerBottom, top, bottom + 1 - top},
                          {innerBottom - kOverlap, area.y + area.h, bottom, 1}};
    for (const Span& col : columns) {
        for (int r = 0; r < 3; ++r) {
            const Span& row = rows[r];
            // The picture and its strips as they are; above and below only the area they leave bare.
            const float y0 = r == 1 ? row.from : std::max(row.from, area.y);
            const float y1 = r == 1 ? row.to : std::min(row.to, area.y + area.h);
            if (col.to <= col.from || y1 <= y0) continue;
            pieces.push_back({{col.src, row.src, col.srcLength, row.srcLength},
                              {col.from, y0, col.to - col.from, y1 - y0}});
        }
    }
    return pieces;
}

void EdgeFill::Draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& area,
                    float tile, CopyMode::Opacity opacity, std::uint8_t alpha) {
    for (const Piece& piece : Pieces(texture, dst, area, tile)) {
        CopyMode::Set(texture, opacity, alpha, &piece.src, &piece.to);
        SDL_RenderCopyF(renderer, texture, &piece.src, &piece.to);
    }
}

bool EdgeFill::CoversPlainly(SDL_Texture* texture, const SDL_FRect& dst, const SDL_FRect& area, float tile,
                             CopyMode::Opacity opacity, std::uint8_t alpha) {
    const std::vector<Piece> pieces = Pieces(texture, dst, area, tile);
    return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
        return CopyMode::Choose(texture, opacity, alpha, &piece.src, &piece.to).blend == SDL_BLENDMODE_NONE;
    });
}

}  // namespace pellora
