// Headless frames are drawn only when a screenshot needs them.
#include <gtest/gtest.h>

#include "platform/render/RenderTestSupport.h"
#include "platform/render/ScreenCapture.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

class HeadlessDrawingTest : public HeadlessRenderTest {
protected:
    HeadlessDrawingTest() : HeadlessRenderTest("render", 200, 200) {}
    void TearDown() override {
        ScreenCapture::Clear();
        HeadlessRenderTest::TearDown();
    }
};

TEST_F(HeadlessDrawingTest, OnlyTheFramesOfScreenshotsAreDrawn) {
    TempDir dir;
    engine->LoadSceneNow("Small");
    ScreenCapture::Schedule(dir.path() / "four.png", 4);
    Frames(3);
    EXPECT_EQ(render().framesDrawn(), 0u);
    EXPECT_TRUE(render().drawOrder().empty());  // not even sorted
    Frames(1);
    EXPECT_EQ(render().framesDrawn(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "four.png"));
    // The game's own capture asks for the frame being made.
    ScreenCapture::CaptureScreenshot((dir.path() / "game.png").string());
    Frames(5);
    EXPECT_EQ(render().framesDrawn(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "game.png"));
}

}  // namespace
}  // namespace pellora::test
