// The canvas scale in windows of every shape: the 1080x1920 reference area always fits the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SafeArea.h"
#include "platform/widgets/WidgetLayout.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

class CanvasTest : public EngineTest {
protected:
    CanvasTest() : EngineTest("widgets") {}
    void SetUp() override {
        EngineTest::SetUp();
        m_OldWidth = Screen::width();
        m_OldHeight = Screen::height();
    }
    void TearDown() override {
        Screen::SetSize(m_OldWidth, m_OldHeight);
        Screen::SetPixelsPerPoint(1);
        Screen::SetSafeAreaInsets({});
        EngineTest::TearDown();
    }
    // A widget under the canvas with the given anchors (both the same) and pivot, at its anchor.
    static RectTransform* Widget(GameObject* canvas, Vector2 anchor, Vector2 size) {
        auto* go = GameObject::Create("Widget");
        go->transform().SetParent(&canvas->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->sizeDelta = size;
        return rt;
    }

private:
    int m_OldWidth = 0, m_OldHeight = 0;
};

TEST_F(CanvasTest, TheReferenceAreaFitsEveryWindowShapeCentredOnTheScreen) {
    auto* go = GameObject::Create("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    RectTransform* area = Widget(go, {0.5f, 0.5f}, {1080, 1920});
    RectTransform* topLeft = Widget(go, {0, 1}, {200, 100});
    RectTransform* bottomRight = Widget(go, {1, 0}, {200, 100});
    struct Case {
        int width, height;
        float scale;  // screen pixels per canvas unit
    };
    const Case cases[] = {
        {540, 960, 0.5f},      // the portrait default: half size
        {1080, 2400, 1},       // a taller phone: full width, the canvas grows downwards and upwards
        {1000, 600, 0.3125f},  // landscape: the height limits
        {1920, 1080, 0.5625f}, {600, 600, 0.3125f},  // square
        {270, 480, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        ScreenRect r = area->screenRect();
        EXPECT_NEAR(r.w, 1080 * c.scale, 1e-3);
        EXPECT_NEAR(r.h, 1920 * c.scale, 1e-3);
        EXPECT_NEAR(r.x, (w - r.w) / 2, 1e-3);
        EXPECT_NEAR(r.y, (h - r.h) / 2, 1e-3);
        EXPECT_GE(r.x, -1e-3);
        EXPECT_GE(r.y, -1e-3);
        EXPECT_LE(r.x + r.w, w + 1e-3);
        EXPECT_LE(r.y + r.h, h + 1e-3);
        EXPECT_TRUE(std::fabs(r.w - w) < 1e-3 || std::fabs(r.h - h) < 1e-3) << "the limiting side is filled";
        // Widgets anchored to the corners stay in them.
        r = topLeft->screenRect();
        EXPECT_NEAR(r.x, 0, 1e-3);
        EXPECT_NEAR(r.y, 0, 1e-3);
        r = bottomRight->screenRect();
        EXPECT_NEAR(r.x + r.w, w, 1e-3);
        EXPECT_NEAR(r.y + r.h, h, 1e-3);
        EXPECT_NEAR(r.w, 200 * c.scale, 1e-3);
    }
}

TEST_F(CanvasTest, MatchWidthOrHeightBlendsTheTwoRatios) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->screenMatchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
    Screen::SetSize(2160, 960);  // width ratio 2, height ratio 0.5
    struct Case {
        float match, scale;
    };
    for (const Case& c : {Case{0, 2}, Case{1, 0.5f}, Case{0.5f, 1}, Case{-1, 2}, Case{2, 0.5f}}) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.match;
    }
}

// A phone's notch and home bar: the controls marked SafeArea keep inside the insets, anchored to
// the safe area's corners and edges as they were to the screen's; a backdrop and anything not
// marked still fill the screen, and without insets (the desktop) nothing moves.
TEST_F(CanvasTest, SafeAreaControlsKeepInsideTheInsetsAndBackdropsFillTheScreen) {
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>();
    RectTransform* backdrop = Widget(go, {0.5f, 0.5f}, {0, 0});
    backdrop->anchorMin = {0, 0};
    backdrop->anchorMax = {1, 1};
    RectTransform* pause = Widget(go, {1, 1}, {140, 140});
    pause->pivot = {0.5f, 0.5f};
    pause->transform().SetLocalPosition({-100, -100, 0});
    pause->gameObject().AddComponent<SafeArea>();
    RectTransform* bar = Widget(go, {0.5f, 0}, {1000, 200});
    bar->gameObject().AddComponent<SafeArea>();
    RectTransform* unmarked = Widget(go, {1, 1}, {140, 140});
    unmarked->pivot = {0.5f, 0.5f};
    unmarked->transform().SetLocalPosition({-100, -100, 0});

    Screen::SetSize(1080, 2400);  // 1 pixel a canvas unit
    const ScreenRect before = pause->screenRect(), barBefore = bar->screenRect();
    EXPECT_NEAR(before.x, 1080 - 100 - 70, 1e-3);
    EXPECT_NEAR(before.y, 100 - 70, 1e-3);

    Screen::SetSafeAreaInsets({144, 30, 102, 12});  // top, right, bottom, left
    ScreenRect r = pause->screenRect();
    EXPECT_NEAR(r.x, 1080 - 30 - 100 - 70, 1e-3);
    EXPECT_NEAR(r.y, 144 + 100 - 70, 1e-3);
    EXPECT_NEAR(r.w, 140, 1e-3) << "the same size, only moved";
    r = bar->screenRect();
    EXPECT_NEAR(r.y + r.h, 2400 - 102, 1e-3);
    EXPECT_NEAR(r.x + r.w / 2, 12 + (1080 - 12 - 30) / 2.0f, 1e-3) << "centred in the safe area";
    r = backdrop->screenRect();
    EXPECT_NEAR(r.x, 0, 1e-3);
    EXPECT_NEAR(r.y, 0, 1e-3);
    EXPECT_NEAR(r.w, 1080, 1e-3);
    EXPECT_NEAR(r.h, 2400, 1e-3);
    r = unmarked->screenRect();
    EXPECT_NEAR(r.x, before.x, 1e-3);
    EXPECT_NEAR(r.y, before.y, 1e-3);

    // Insets that could not be (more than the screen, negative) leave an empty safe area, never
    // one turned inside out.
    Screen::SetSafeAreaInsets({3000, -5, 3000, 0});
    const Screen::Insets in = Screen::safeAreaInsets();
    EXPECT_EQ(in.right, 0);
    EXPECT_LE(in.top + in.bottom, 2400);

    Screen::SetSafeAreaInsets({});
    r = pause->screenRect();
    EXPECT_NEAR(r.x, before.x, 1e-3);
    EXPECT_NEAR(r.y, before.y, 1e-3);
    EXPECT_NEAR(bar->screenRect().y, barBefore.y, 1e-3);
}

// A screen with more pixels to a point shows the same layout, sharper: the smallest legible text
// is as large to the eye, so it takes as many more pixels.
TEST_F(CanvasTest, TheSmallestTextGrowsWithThePixelDensity) {
    auto* go = GameObject::Create("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->minimumTextPixels = 18;
    RectTransform* label = Widget(go, {0.5f, 0.5f}, {600, 100});
    for (float density : {1.0f, 2.625f, 3.0f}) {
        SCOPED_TRACE(density);
        Screen::SetSize(static_cast<int>(360 * density), static_cast<int>(800 * density));
        Screen::SetPixelsPerPoint(density);
        LayoutNode node;
        ASSERT_TRUE(WidgetLayout::Resolve(label->gameObject(), node));
        EXPECT_NEAR(node.minTextPixels, 18 * density, 1e-3);
        EXPECT_NEAR(node.rect.w / density, 600 * 360 / 1080.0f, 1e-2) << "the same size in points";
    }
}

}  // namespace
}  // namespace pellora::test
