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

}  // namespace
}  // namespace pellora::test
