/*
 * Draws a focus outline as two flat-coloured bands of triangles, one over the other. Draw sizes
 * both from the caller's unit, and RoundedRing traces an inner and an outer outline for each and
 * fills the space between. Nothing is kept between calls.
 */
#include "platform/widgets/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellora {

namespace {
// A ring with round ends around a rectangle: a circle round a square button, a pill round a wide one.
void RoundedRing(SDL_Renderer* renderer, SDL_FRect r, float thickness, SDL_Color colour) {
    constexpr int kArc = 10;
    const float radius = std::min(r.w, r.h) * 0.5f;
    // Both outlines use the same corner centres and point count, so equal indices face each other
    // across the band.
    auto outline = [&](float grow) {
        std::vector<SDL_FPoint> points;
        const float rr = radius + grow;
        const SDL_FPoint centres[4] = {{r.x + r.w - radius, r.y + radius},
                                       {r.x + radius, r.y + radius},
                                       {r.x + radius, r.y + r.h - radius},
                                       {r.x + r.w - radius, r.y + r.h - radius}};
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= kArc; ++i) {
                // Corner 0 sweeps 0 to 90 degrees, corner 1 goes on to 180, matching the order of
                // centres; the sine is subtracted because screen y runs down.
                const float a = static_cast<float>(M_PI) * 0.5f *
                                (static_cast<float>(corner) + static_cast<float>(i) / kArc);
                points.push_back(
                    {centres[corner].x + rr * std::cos(a), centres[corner].y - rr * std::sin(a)});
            }
        return points;
    };
    const auto outer = outline(thickness), inner = outline(0);
    std::vector<SDL_Vertex> vertices;
    const size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        // Wraps from the last point to the first, closing the ring.
        const size_t j = (i + 1) % n;
        for (const SDL_FPoint& p : {outer[i], inner[i], outer[j], inner[i], inner[j], outer[j]})
            vertices.push_back({p, colour, {0, 0}});
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}
}  // namespace

void FocusRing::Draw(SDL_Renderer* renderer, SDL_FRect rect, float unit) {
    // At unit 1 the dark band covers 10 to 32 pixels outside the control, and the bright one,
    // inset by 4, 14 to 28.
    const float gap = 10 * unit, ink = 22 * unit, glow = 14 * unit;
    const SDL_FRect around{rect.x - gap, rect.y - gap, rect.w + 2 * gap, rect.h + 2 * gap};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    RoundedRing(renderer, around, ink, SDL_Color{42, 35, 66, 255});
    // The bright ring down the middle of the dark one.
    const float inset = (ink - glow) * 0.5f;
    const SDL_FRect inner{around.x - inset, around.y - inset, around.w + 2 * inset, around.h + 2 * inset};
    RoundedRing(renderer, inner, glow, SDL_Color{255, 216, 74, 255});
}

}  // namespace pellora
