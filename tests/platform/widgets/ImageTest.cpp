// A picture on the canvas is rasterised for the rectangle it covers on this screen.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/GameObject.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

class ImageTest : public HeadlessRenderTest {
protected:
    ImageTest() : HeadlessRenderTest("widgets", 540, 960) {}  // half the canvas' 1080x1920
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        EventSystem::SetReadInput(false);
    }
};

TEST_F(ImageTest, APictureIsRasterisedAtTheSizeItCoversOnScreen) {
    TempDir dir;
    auto file = dir.path() / "Flag.svg";
    std::ofstream(file)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">)"
        << R"(<rect width="200" height="200" fill="#ff0000"/><rect x="200" width="200" height="200" fill="#0000ff"/></svg>)";
    auto flag = Sprite::LoadFile(file);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* go = GameObject::Create("Flag");
    go->transform().SetParent(&canvas->transform(), false);
    auto* rect = go->AddComponent<RectTransform>();
    rect->sizeDelta = {400, 200};  // 200x100 px here
    go->AddComponent<Image>()->SetSprite(flag);
    EXPECT_FALSE(flag->rasterised());
    Frames(1);
    auto px = Draw();
    EXPECT_FLOAT_EQ(flag->rasterScale(), 0.5f);
    EXPECT_EQ(PixelAt(px.get(), 220, 480), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(px.get(), 320, 480), Rgb(0, 0, 255));
    rect->sizeDelta = {1200, 600};  // 600x300 px: above its own size, which is as sharp as it gets
    Frames(1);
    px = Draw();
    EXPECT_FLOAT_EQ(flag->rasterScale(), 1);
    EXPECT_EQ(flag->rasterCount(), 2);
    EXPECT_EQ(PixelAt(px.get(), 100, 480), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(px.get(), 440, 480), Rgb(0, 0, 255));
}

}  // namespace
}  // namespace pellora::test
