// The shop's skin row seen by a player: the program opens the shop at two window shapes, at rest
// and while the row is dragged; beside its scroll view the row's band shows the panel and nothing
// of the icons, which are clipped at the view's edges.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/ProgramRun.h"
#include "platform/render/RenderTestSupport.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(ShopRowClip, BesideItsViewTheRowShowsOnlyThePanel) {
    const struct {
        const char* window;
        int width, height;
        int viewLeft, viewRight;  // the view, 480 canvas units wide, in pixels
    } shapes[] = {
        {"540x960", 540, 960, 150, 390},    // two canvas units a pixel
        {"400x1000", 400, 1000, 111, 289},  // 2.7
    };
    // At rest on the first skin (the row runs to the right), and dragged to the left (both sides).
    const struct {
        const char* what;
        const char* input;
    } moments[] = {
        {"at rest", "0.3 click btn_Login\n1.5 click btn_Shop\n"},
        {"dragged",
         "0.3 click btn_Login\n1.5 click btn_Shop\n2.2 down 0.5 0.5\n2.3 move 0.40 0.5\n2.4 move 0.27 0.5\n"},
    };
    const Rgb panel{41, 33, 61};  // the panel's colour, nearly opaque over the world
    for (const auto& shape : shapes) {
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(shape.window) + " " + moment.what);
            TempDir dir;
            const auto script = dir.path() / "input.txt", shot = dir.path() / "shop.png";
            std::ofstream(script) << moment.input;
            ProgramResult r =
                RunProgram(dir.path(), std::string("--headless --seed 1 --seconds 2.6 --window ") +
                                           shape.window + " --input \"" + script.string() +
                                           "\" --screenshot \"" + shot.string() + "\"");
            ASSERT_EQ(r.status, 0) << r.err;
            SurfacePtr png(IMG_Load(shot.string().c_str()), &SDL_FreeSurface);
            ASSERT_TRUE(png);
            ASSERT_EQ(png->w, shape.width);
            // The row's band: its icons lie on the middle line, at most 50 px above and below it.
            int stray = 0;
            for (int y = shape.height / 2 - 50; y <= shape.height / 2 + 50; y += 2)
                for (int x = 0; x < shape.width; ++x) {
                    if (x >= shape.viewLeft - 1 && x <= shape.viewRight + 1) continue;
                    const Rgb p = PixelAt(png.get(), x, y);
                    if (std::abs(p.r - panel.r) > 24 || std::abs(p.g - panel.g) > 24 ||
                        std::abs(p.b - panel.b) > 24)
                        ++stray;
                }
            EXPECT_EQ(stray, 0) << "pixels of the row outside its view";
        }
    }
}

}  // namespace
}  // namespace pellora::test
