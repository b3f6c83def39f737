// The game's backdrops carried on beside themselves in a wide window (1000x600, a 1920x1080 full
// screen): the hills go on rolling past the picture's edges, with no flat band beside it and no
// step or line where the picture ends. Drawn as the game draws a backdrop (the picture as tall as
// the screen, in the middle), from the real art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/EdgeFill.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Sprite.h"
#include "platform/render/Window.h"

namespace pellora::test {
namespace {

int Difference(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(BackdropExtension, HillsRollOnPastThePictureWithoutAFlatBandAStepOrALine) {
    const struct { int width, height; } windows[] = {{1000, 600}, {1920, 1080}};
    for (const auto& window : windows) {
        Window::Open({window.width, window.height, true});
        {
            Engine engine(Engine::Options{std::filesystem::path(PELLORA_SOURCE_DIR) / "assets", 1});
            for (const char* name : {"Sprites/Background/Bg0", "Sprites/Background/Bg1",
                                     "Sprites/Background/Bg2", "UI/Login/Bg"}) {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(window.width) + "x" +
                             std::to_string(window.height));
                auto sprite = Resources::Load<Sprite>(name);
                ASSERT_TRUE(sprite);
                const float h = static_cast<float>(window.height);
                const float w =
                    h * static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
                const SDL_FRect dst{(static_cast<float>(window.width) - w) / 2, 0, w, h};
                SDL_Renderer* renderer = Window::renderer();
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
                SDL_Texture* texture = sprite->Texture(h / static_cast<float>(sprite->height()));
                ASSERT_TRUE(texture);
                EdgeFill::Draw(renderer, texture, dst, SDL_FRect{0, 0, static_cast<float>(window.width), h},
                               sprite->edgeTileShare());
                SurfacePtr px(engine.GetSystem<RenderSystem>()->ReadPixels(), &SDL_FreeSurface);
                ASSERT_TRUE(px);
                // The top of the front hills in each column: the first sharp change going up from
                // the bottom (the ground is one colour; clouds lie higher, behind the hills).
                std::vector<int> hill(static_cast<std::size_t>(window.width), -1);
                for (int x = 0; x < window.width; ++x)
                    for (int y = window.height - 2; y > window.height * 6 / 10; --y)
                        if (Difference(PixelAt(px.get(), x, y), PixelAt(px.get(), x, y + 1)) > 12) {
                            hill[static_cast<std::size_t>(x)] = y;
                            break;
                        }
                const int left = static_cast<int>(std::floor(dst.x)),
                          right = static_cast<int>(std::ceil(dst.x + w));
                for (int x = 1; x < window.width; ++x) {
                    ASSERT_GE(hill[static_cast<std::size_t>(x)], 0) << "no hills at x " << x;
                    EXPECT_LE(
                        std::abs(hill[static_cast<std::size_t>(x)] - hill[static_cast<std::size_t>(x - 1)]),
                        3)
                        << "a step at x " << x;
                }
                // Beside the picture the hills still rise and fall.
                const auto [lowLeft, highLeft] = std::minmax_element(hill.begin(), hill.begin() + left - 4);
                const auto [lowRight, highRight] = std::minmax_element(hill.begin() + right + 4, hill.end());
                EXPECT_GE(*highLeft - *lowLeft, 4) << "a flat band left of the picture";
                EXPECT_GE(*highRight - *lowRight, 4) << "a flat band right of the picture";
                // No line down the picture's edges: in the sky and on the front hills' ground a
                // column there differs from the one before it in only a few rows (a star, a hill's
                // slanted outline), as any column of the sky does.
                for (int edge : {left, right}) {
                    for (int x = edge - 2; x <= edge + 2; ++x) {
                        int rows = 0, differing = 0;
                        for (int y = 0; y < window.height; ++y) {
                            if (y > window.height * 6 / 10 && y < hill[static_cast<std::size_t>(x)] + 6)
                                continue;
                            ++rows;
                            differing += Difference(PixelAt(px.get(), x, y), PixelAt(px.get(), x - 1, y)) > 9;
                        }
                        EXPECT_LT(differing, rows / 20) << "a line at x " << x;
                    }
                }
            }
        }
        Window::Close();
    }
}

}  // namespace
}  // namespace pellora::test
