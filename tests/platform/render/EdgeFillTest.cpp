// A picture carried on to the edges of an area: each strip repeats the picture's column or row one
// in from its border (the outermost pixels may be half-covered by a rasteriser), corners the pixel
// one in from the corner.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/EdgeFill.h"
#include "platform/render/RenderTestSupport.h"

namespace pellora::test {
namespace {

TEST(EdgeFill, TheStripsRepeatThePicturesPixelsOneInFromItsBorder) {
    // A 4x4 picture whose pixel (x, y) has red 40 + 60x and green 40 + 60y, drawn 1:1 at (8, 8) in a
    // 20x20 area.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA8888),
                      &SDL_FreeSurface);
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA8888),
                       &SDL_FreeSurface);
    ASSERT_TRUE(target && picture) << SDL_GetError();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(picture.get(), &px,
                         SDL_MapRGB(picture->format, static_cast<Uint8>(40 + 60 * x),
                                    static_cast<Uint8>(40 + 60 * y), 0));
        }
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        SDL_CreateSoftwareRenderer(target.get()), &SDL_DestroyRenderer);
    ASSERT_TRUE(renderer) << SDL_GetError();
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(
        SDL_CreateTextureFromSurface(renderer.get(), picture.get()), &SDL_DestroyTexture);
    ASSERT_TRUE(texture) << SDL_GetError();
    EdgeFill::Draw(renderer.get(), texture.get(), {8, 8, 4, 4}, {0, 0, 20, 20});
    SDL_RenderPresent(renderer.get());

    auto source = [](int x, int y) { return Rgb{40 + 60 * x, 40 + 60 * y, 0}; };
    struct Case {
        const char* where;
        int x, y;  // in the area
        Rgb expected;
    };
    const Case cases[] = {
        {"the picture", 9, 10, source(1, 2)},          {"left strip", 2, 9, source(1, 1)},
        {"right strip", 17, 10, source(2, 2)},         {"top strip", 10, 2, source(2, 1)},
        {"bottom strip", 9, 17, source(1, 2)},         {"top-left corner", 1, 1, source(1, 1)},
        {"bottom-right corner", 18, 18, source(2, 2)},
    };
    for (const Case& c : cases) EXPECT_EQ(PixelAt(target.get(), c.x, c.y), c.expected) << c.where;
}

// Where every copy is plain and the copies cover the area, nothing under the area shows: the same
// pixels come out over any two targets. A copy that blends is not plain, even where the texels it
// reads happen to be opaque (a GL renderer's filter reads a texel past the part copied).
TEST(EdgeFill, CoversPlainlyOnlyWhereNothingUnderTheAreaShows) {
    constexpr int kSide = 30;
    SurfacePtr first(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888),
                     &SDL_FreeSurface);
    SurfacePtr second(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888),
                      &SDL_FreeSurface);
    ASSERT_TRUE(first && second) << SDL_GetError();
    // Pictures of 10x8: opaque throughout, or opaque but for a see-through outer ring.
    auto picture = [](bool ring) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                const SDL_Rect px{x, y, 1, 1};
                const bool edge = x == 0 || y == 0 || x == 9 || y == 7;
                SDL_FillRect(s, &px,
                             SDL_MapRGBA(s->format, static_cast<Uint8>(20 * x), static_cast<Uint8>(25 * y),
                                         90, ring && edge ? 0 : 255));
            }
        return SurfacePtr(s, &SDL_FreeSurface);
    };
    const SurfacePtr opaque = picture(false), ringed = picture(true);
    const CopyMode::Opacity whole{true, true}, inside{false, true};
    const SDL_FRect area{0, 0, kSide, kSide};
    struct Case {
        const char* what;
        const SDL_Surface* pixels;
        CopyMode::Opacity opacity;
        SDL_FRect dst;
        float tile;
        std::uint8_t alpha;
        bool plain;
        bool showsThrough;
    };
    const Case cases[] = {
        {"opaque, own size, strips around it", opaque.get(), whole, {11, 9, 10, 8}, 0, 255, true, false},
        {"opaque, own size, repeated strips", opaque.get(), whole, {11, 9, 10, 8}, 0.3f, 255, true, false},
        {"opaque, scaled between pixels",
         opaque.get(),
         whole,
         {-3.4f, 2.6f, 23.3f, 18.7f},
         0,
         255,
         true,
         false},
        {"opaque, larger than the area", opaque.get(), whole, {-6.5f, -4.5f, 40, 32}, 0, 255, true, false},
        {"opaque, beside the area", opaque.get(), whole, {40, 40, 10, 8}, 0, 255, true, false},
        {"opaque, faded", opaque.get(), whole, {11, 9, 10, 8}, 0, 200, false, true},
        {"ringed, own size", ringed.get(), inside, {11, 9, 10, 8}, 0, 255, false, false},
        {"ringed, scaled", ringed.get(), inside, {-2, -2, 35, 35}, 0, 255, false, false},
        {"ringed, partly off the area", ringed.get(), inside, {-1, -1, 10, 8}, 0, 255, false, false},
    };
    for (const Case& c : cases) {
        SurfacePtr out[2] = {SurfacePtr(nullptr, &SDL_FreeSurface), SurfacePtr(nullptr, &SDL_FreeSurface)};
        bool covers = false;
        for (int i = 0; i < 2; ++i) {
            SDL_Surface* target = i == 0 ? first.get() : second.get();
            SDL_FillRect(
                target, nullptr,
                i == 0 ? SDL_MapRGB(target->format, 255, 0, 255) : SDL_MapRGB(target->format, 0, 255, 0));
            std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
                SDL_CreateSoftwareRenderer(target), &SDL_DestroyRenderer);
            ASSERT_TRUE(renderer) << SDL_GetError();
            std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(
                SDL_CreateTextureFromSurface(renderer.get(), const_cast<SDL_Surface*>(c.pixels)),
                &SDL_DestroyTexture);
            ASSERT_TRUE(texture) << SDL_GetError();
            SDL_SetTextureAlphaMod(texture.get(), c.alpha);
            covers = EdgeFill::CoversPlainly(texture.get(), c.dst, area, c.tile, c.opacity, c.alpha);
            EdgeFill::Draw(renderer.get(), texture.get(), c.dst, area, c.tile, c.opacity, c.alpha);
            SDL_RenderPresent(renderer.get());
            out[i].reset(SDL_DuplicateSurface(target));
        }
        EXPECT_EQ(covers, c.plain) << c.what;
        int shows = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                shows += !(PixelAt(out[0].get(), x, y) == PixelAt(out[1].get(), x, y));
        EXPECT_EQ(shows > 0, c.showsThrough) << c.what << ": " << shows << " pixels differ";
    }
}

}  // namespace
}  // namespace pellora::test
