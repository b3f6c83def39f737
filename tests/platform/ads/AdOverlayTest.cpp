#include <gtest/gtest.h>

#include "platform/ads/AdMediationAgent.h"
#include "platform/ads/AdOverlay.h"
#include "platform/android/PhoneFixture.h"
#include "platform/android/ToastLog.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Window.h"

namespace pellora::test {

class AdOverlayTest : public PhoneTest {
protected:
    static constexpr int kWidth = 270, kHeight = 480;
    void SetUp() override {
        Window::Open({kWidth, kHeight, true});
        PhoneTest::SetUp();
    }
    void TearDown() override {
        PhoneTest::TearDown();
        Window::Close();
    }
    SurfacePtr Draw() {
        auto& render = *engine->GetSystem<RenderSystem>();
        render.DrawFrame();
        return SurfacePtr(render.ReadPixels(), &SDL_FreeSurface);
    }
};

TEST_F(AdOverlayTest, TheShownAdCoversTheScreenWithACloseButtonAndToastsShowNearTheBottom) {
    auto& agent = AdMediationAgent::Instance();
    agent.Init("4f1c9a2e");
    agent.LoadInterstitial();
    Seconds(1.1);
    SurfacePtr before = Draw();
    agent.ShowInterstitial();
    ToastLog::Push({"钻石不足", ToastLog::kLengthLong, true});
    Frames(1);
    SurfacePtr shown = Draw();
    if (const char* keep = std::getenv("PELLORA_KEEP_SCREENSHOT"))
        engine->GetSystem<RenderSystem>()->SavePng(keep);

    SDL_Rect close = AdOverlay::CloseButton(kWidth, kHeight);
    EXPECT_EQ(PixelAt(shown.get(), 5, 5), (Rgb{24, 26, 38}));  // the ad's background
    EXPECT_EQ(PixelAt(shown.get(), close.x + close.w / 2, close.y + 2),
              (Rgb{230, 230, 230}));  // the close button
    EXPECT_NE(PixelAt(shown.get(), kWidth / 10 + 2, kHeight - kHeight / 8),
              (Rgb{24, 26, 38}));  // the toast's box
    EXPECT_NE(PixelAt(before.get(), 5, 5), (Rgb{24, 26, 38}));

    Seconds(2.1);  // headless: the ad closes itself
    EXPECT_EQ(agent.showing(), AdKind::None);
    SurfacePtr after = Draw();
    EXPECT_EQ(PixelAt(after.get(), 5, 5), PixelAt(before.get(), 5, 5));
}

}  // namespace pellora::test
