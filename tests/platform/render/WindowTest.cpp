// The window's renderer samples scaled textures linearly, so scaled sprites have smooth edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/render/RenderTestSupport.h"
#include "platform/render/Window.h"

namespace pellora::test {
namespace {

TEST(WindowTest, ScaledTexturesBlendNeighbouringTexels) {
    Window::Open({100, 10, true});
    SDL_Renderer* r = Window::renderer();
    ASSERT_NE(r, nullptr);
    // Two texels, red and blue, stretched over the width: linear sampling blends them in between.
    SurfacePtr texels(SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888),
                      &SDL_FreeSurface);
    ASSERT_TRUE(texels);
    auto* p = static_cast<std::uint32_t*>(texels->pixels);
    // Both texels are opaque, so alpha cannot dim the red and blue measured later.
    p[0] = SDL_MapRGBA(texels->format, 255, 0, 0, 255);
    p[1] = SDL_MapRGBA(texels->format, 0, 0, 255, 255);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, texels.get());
    ASSERT_NE(texture, nullptr);
    // Starting from the opposite mode means the check cannot pass unless the query really writes
    // linear.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &mode);
    EXPECT_EQ(mode, SDL_ScaleModeLinear);
    SDL_RenderClear(r);
    // Null rectangles stretch the whole texture over the whole target. Each texel covers 50
    // pixels, so their centres lie near x = 25 and x = 75, and x = 50 is about halfway between
    // them.
    SDL_RenderCopy(r, texture, nullptr, nullptr);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, 100, 10, 32, SDL_PIXELFORMAT_ARGB8888),
                   &SDL_FreeSurface);
    // The pixels are copied into a surface of our own, which stays readable after the renderer is
    // closed.
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch), 0);
    SDL_DestroyTexture(texture);
    Window::Close();

    Rgb mid = PixelAt(out.get(), 50, 5);
    EXPECT_GT(mid.r, 60) << "a blend, not one texel";
    EXPECT_GT(mid.b, 60);
    // Outside the texel centres there is no second colour to mix in, so x = 2 and x = 97 stay
    // pure.
    EXPECT_EQ(PixelAt(out.get(), 2, 5), (Rgb{255, 0, 0})) << "each end keeps its own colour";
    EXPECT_EQ(PixelAt(out.get(), 97, 5), (Rgb{0, 0, 255}));
}

}  // namespace
}  // namespace pellora::test
