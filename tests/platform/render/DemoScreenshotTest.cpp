// The program itself, headless: a screenshot of the demo scene shows a picture, not one flat colour.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/render/RenderTestSupport.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// Runs the built program through the shell for five headless frames in a temporary data folder,
// asking for frame 3 as a PNG. The picture is opened only after a zero exit status, then checked
// for the window's size and for variety of colour.
TEST(DemoScreenshot, HeadlessRunWritesAPictureOfTheDemo) {
    TempDir dir;
    auto shot = dir.path() / "demo.png";
    std::string cmd = std::string("\"") + PELLORA_BINARY + "\" --headless --frames 5 --window 270x480 --data-dir \"" +
                      dir.path().string() + "\" --screenshot \"" + shot.string() + "@3\" 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    SurfacePtr png(IMG_Load(shot.string().c_str()), &SDL_FreeSurface);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 270);
    EXPECT_EQ(png->h, 480);
    // Rgb has no ordering, so each sample is packed into one int for the set. Steps of 8 give 34
    // by 60 samples.
    std::set<int> colours;
    for (int y = 0; y < png->h; y += 8)
        for (int x = 0; x < png->w; x += 8) {
            Rgb p = PixelAt(png.get(), x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 10u);
}

}  // namespace
}  // namespace pellora::test
