// The interface on the headless renderer: layout, pointer events, buttons, the scroll view, labels
// and the overlay. The screen is 540x960, so canvas units are half a pixel (reference 1080x1920).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/FocusGroup.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/FontLibrary.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ImmediateGui.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetFind.h"

namespace pellora::test {
namespace {

class WidgetsTest : public HeadlessRenderTest {
protected:
    WidgetsTest() : HeadlessRenderTest("widgets", 540, 960) {}
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        EventSystem::SetReadInput(false);
    }

    GameObject* MakeCanvas() {
        auto* go = GameObject::Create("Canvas");
        go->AddComponent<Canvas>();
        return go;
    }
    // A widget centred at pos (canvas units from the parent's centre) of the given size.
    GameObject* Widget(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
        auto* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        go->AddComponent<RectTransform>()->sizeDelta = size;
        go->transform().SetLocalPosition({pos.x, pos.y, 0});
        return go;
    }
    // Screen pixels, origin bottom left, of a canvas point (units from the centre).
    static Vector2 At(float x, float y) { return {270 + x / 2, 480 + y / 2}; }
    void Tap(Vector2 p) {
        EventSystem::ProcessPointer({p, true, false});
        EventSystem::ProcessPointer({p, false, true});
    }
};

TEST_F(WidgetsTest, LayoutFollowsAnchorsPivotSizeAndScale) {
    auto* canvas = MakeCanvas();
    auto* box = Widget(canvas, "Box", {100, -200}, {400, 200});
    auto* corner = Widget(box, "Corner", {10, 0}, {50, 40});
    auto* rt = corner->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};  // the box's top-right corner
    rt->pivot = {1, 1};
    auto* stretch = Widget(box, "Stretch", {0, 0}, {-20, -20});
    stretch->GetComponent<RectTransform>()->anchorMin = {0, 0};
    stretch->GetComponent<RectTransform>()->anchorMax = {1, 1};
    struct Case {
        GameObject* go;
        ScreenRect want;
    };
    auto check = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            ScreenRect r = c.go->GetComponent<RectTransform>()->screenRect();
            EXPECT_NEAR(r.x, c.want.x, 1e-3) << c.go->name();
            EXPECT_NEAR(r.y, c.want.y, 1e-3) << c.go->name();
            EXPECT_NEAR(r.w, c.want.w, 1e-3) << c.go->name();
            EXPECT_NEAR(r.h, c.want.h, 1e-3) << c.go->name();
        }
    };
    // Box: centre (320, 580) on screen, 200x100 px.
    check({{box, {220, 530, 200, 100}}, {corner, {400, 530, 25, 20}}, {stretch, {225, 535, 190, 90}}});
    box->transform().SetLocalScale({0.5f, 0.5f, 1});  // about its pivot, children with it
    check({{box, {270, 555, 100, 50}}, {corner, {360, 555, 12.5f, 10}}, {stretch, {272.5f, 557.5f, 95, 45}}});
}

TEST_F(WidgetsTest, ClickIsPressAndReleaseOnTheSameButtonAndRunsListenersInOrder) {
    auto* canvas = MakeCanvas();
    auto* go = Widget(canvas, "btn", {0, 0}, {200, 100});
    auto* image = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    Widget(canvas, "Elsewhere", {0, 400}, {200, 100})->AddComponent<Image>();
    std::vector<int> calls;
    button->onClick.AddListener([&] { calls.push_back(1); });
    button->onClick.AddListener([&] { calls.push_back(2); });

    Tap(At(0, 0));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    calls.clear();
    EventSystem::ProcessPointer({At(0, 0), true, false});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->drawColor(), button->pressedColor);
    EventSystem::ProcessPointer({At(0, 400), false, true});  // released over another widget
    EventSystem::ProcessPointer({At(0, 0), true, false});
    EventSystem::ProcessPointer({At(0, 300), false, true});  // released over empty canvas
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->drawColor(), Color::White());

    button->interactable = false;
    Tap(At(0, 0));
    EXPECT_TRUE(calls.empty());
}

TEST_F(WidgetsTest, TopmostCatchingWidgetTakesThePress) {
    auto* canvas = MakeCanvas();
    auto* under = Widget(canvas, "Under", {0, 0}, {200, 200});
    under->AddComponent<Image>();
    int underClicks = 0, overClicks = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++underClicks; });
    auto* over = Widget(canvas, "Over", {50, 0}, {200, 200});  // later sibling: drawn on top
    over->AddComponent<Image>();
    over->AddComponent<Button>()->onClick.AddListener([&] { ++overClicks; });

    Tap(At(20, 0));  // where both are
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    Tap(At(-80, 0));  // only under
    EXPECT_EQ(underClicks, 1);

    auto hits = EventSystem::RaycastAll(At(20, 0));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, over);
    EXPECT_EQ(hits[1].gameObject, under);

    // A catching image on top of a button blocks it; one that does not catch lets the press through.
    auto* cover = Widget(canvas, "Cover", {0, 0}, {600, 600});
    auto* coverImage = cover->AddComponent<Image>();
    Tap(At(20, 0));
    EXPECT_EQ(overClicks, 1);
    coverImage->raycastTarget = false;
    Tap(At(20, 0));
    EXPECT_EQ(overClicks, 2);
}

TEST_F(WidgetsTest, PointerOverInterfaceAndHiddenPanels) {
    engine->LoadSceneNow("Panel");
    auto* panel = GameObject::Find("Canvas/Panel");
    ASSERT_TRUE(panel);
    panel->GetComponent<Image>()->raycastTarget = false;  // the dimmer does not catch here
    Vector2 overButton = At(0, 200), empty = At(0, 600);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(overButton));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(empty));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject({-5, -5}));
    // The label on the button does not catch; the hit is the button's image.
    auto hits = EventSystem::RaycastAll(overButton);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "btn_Start");

    int clicks = 0;
    auto* button = WidgetFind::Child<Button>(*panel, "btn_Start");
    ASSERT_TRUE(button);
    button->onClick.AddListener([&] { ++clicks; });
    auto before = Draw();
    Rgb buttonPixel = PixelAt(before.get(), 270 - 60, 380);
    EXPECT_EQ(buttonPixel, Rgb(0x30, 0x80, 0xff));

    panel->SetActive(false);
    auto after = Draw();
    EXPECT_EQ(PixelAt(after.get(), 270 - 60, 380), Rgb(0, 0, 0));  // no camera: black
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(overButton));
    Tap(overButton);
    EXPECT_EQ(clicks, 0);
    panel->SetActive(true);
    Tap(overButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ScrollViewComesToRestWithinItsRangeAndKeepsItsPlace) {
    engine->LoadSceneNow("Panel");
    auto* scroll = GameObject::Find("Canvas/Panel/ScroolRect")->GetComponent<ScrollRect>();
    scroll->inertia = true;
    auto* content = GameObject::Find("Canvas/Panel/ScroolRect/Parent");
    auto x = [&] { return content->transform().localPosition().x; };
    // The viewport's centre in screen pixels: (270, 330).
    auto drag = [&](float fromX, float toX) {
        EventSystem::ProcessPointer({{fromX, 330}, true, false});
        for (int i = 1; i <= 10; ++i) {
            EventSystem::ProcessPointer({{fromX + (toX - fromX) * i / 10, 330}, false, false});
            Frames(1);
        }
        EventSystem::ProcessPointer({{toX, 330}, false, true});
    };
    auto settle = [&] {
        for (int i = 0;
             i < 600 && (scroll->velocity() != Vector2{} || scroll->OutOfRangeOffset() != Vector2{}); ++i)
            Frames(1);
    };
    struct Case {
        float fromX, toX;
        float restMin, restMax;
    };
    // 480 px of drag is 960 canvas units, beyond the left end; then back past the right end; then a
    // short fling that stays inside.
    for (const Case& c : {Case{380, -100, -640, -640}, Case{160, 550, 0, 0}, Case{300, 240, -640, 0}}) {
        drag(c.fromX, c.toX);
        settle();
        EXPECT_EQ(scroll->velocity(), Vector2{});
        EXPECT_GE(x(), c.restMin - 1e-3) << c.fromX << "->" << c.toX;
        EXPECT_LE(x(), c.restMax + 1e-3) << c.fromX << "->" << c.toX;
    }
    float rest = x();
    EXPECT_LT(rest, -1);  // the fling moved it
    scroll->gameObject().SetActive(false);
    Frames(3);
    scroll->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(x(), rest);
}

// A mask clips its children's drawing to its rectangle and fades those near its edges; with
// clipPointer off the pointer still finds them outside it (a scroll view's wide drag area).
TEST_F(WidgetsTest, AMaskClipsAndFadesItsChildrenAndClipsThePointerWhenAsked) {
    auto* canvas = MakeCanvas();
    auto* view = Widget(canvas, "View", {0, 0}, {400, 200});  // 200 px wide, 170..370 on screen
    auto* mask = view->AddComponent<RectMask2D>();
    mask->softness = 100;  // 50 px
    auto square = [&](const char* name, float x) {
        Widget(view, name, {x, 0}, {40, 40})->AddComponent<Image>()->color = Color::White();
    };
    square("Middle", 0);
    square("Near", 150);  // 50 canvas units from the edge: half faded
    square("Past", 400);  // outside
    auto px = Draw();
    EXPECT_EQ(PixelAt(px.get(), 270, 480), Rgb(255, 255, 255));
    const Rgb near = PixelAt(px.get(), 270 + 75, 480);
    EXPECT_NEAR(near.r, 128, 3);
    EXPECT_EQ(PixelAt(px.get(), 270 + 200, 480), Rgb(0, 0, 0));
    EXPECT_TRUE(EventSystem::RaycastAll(At(0, 0)).size() == 1);
    EXPECT_TRUE(EventSystem::RaycastAll(At(400, 0)).empty()) << "clipped";
    mask->clipPointer = false;
    const auto hits = EventSystem::RaycastAll(At(400, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Past");
    // Drawn with the fade only: the graphic's own colour is as it was set.
    EXPECT_EQ(GameObject::Find("Canvas/View/Near")->GetComponent<Image>()->color, Color::White());
}

TEST_F(WidgetsTest, LabelsRenderChineseAndLatinTextOnceWhileUnchanged) {
    auto* canvas = MakeCanvas();
    auto* go = Widget(canvas, "txt", {0, 0}, {800, 200});
    auto* text = go->AddComponent<Text>();
    text->fontSize = 80;
    text->alignment = TextAnchor::MiddleCenter;
    for (const std::string s : {"钻石不足", "Best score  12"}) {
        text->text = s;
        TTF_Font* font = FontLibrary::ForText(text->font, 40, s);
        ASSERT_TRUE(font) << s;
        EXPECT_TRUE(FontLibrary::Covers(font, s)) << s;  // real glyphs, not boxes
        auto px = Draw();
        // Light pixels inside the label's rectangle (x 70..470, y 430..530), none outside it.
        int lit = 0, outside = 0;
        for (int y = 380; y < 580; ++y)
            for (int xx = 0; xx < 540; ++xx) {
                Rgb p = PixelAt(px.get(), xx, y);
                bool on = p.r > 128;
                bool inside = xx >= 70 && xx < 470 && y >= 430 && y < 530;
                (inside ? lit : outside) += on;
            }
        EXPECT_GT(lit, 200) << s;
        EXPECT_EQ(outside, 0) << s;
    }
    std::uint64_t made = text->renderCount();
    for (int i = 0; i < 5; ++i) Draw();
    text->color = Color(1, 0, 0, 0.5f);  // colour and fades reuse the texture
    Draw();
    EXPECT_EQ(text->renderCount(), made);
    text->text = "Best score  13";
    Draw();
    EXPECT_EQ(text->renderCount(), made + 1);
}

// Left and Right go to a button ahead; one mostly off to the side is Up's or Down's.
TEST_F(WidgetsTest, AnArrowMovesTheFocusOnlyToAButtonMostlyInItsDirection) {
    auto* canvas = MakeCanvas();
    auto* panel = Widget(canvas, "Panel", {0, 0}, {1080, 1920});
    panel->AddComponent<FocusGroup>()->firstSelected = "A";
    auto button = [&](const char* name, Vector2 at) {
        GameObject* go = Widget(panel, name, at, {100, 100});
        go->AddComponent<Image>();
        go->AddComponent<Button>();
    };
    button("A", {0, 0});
    button("Below", {150, -600});  // a little to the right, far more below
    auto focused = [] {
        Button* b = FocusNavigator::Focused();
        return b ? b->gameObject().name() : std::string("(none)");
    };
    auto press = [&](const char* key) {
        InputSystem::Current().SetScript(
            ScriptedInput::Parse(std::to_string(Time::unscaledTime()) + " key " + key + "\n", "test script"));
        Frames(2);
        return focused();
    };
    Frames(1);
    ASSERT_EQ(focused(), "A");
    EXPECT_EQ(press("Right"), "A");
    EXPECT_EQ(press("Down"), "Below");
    EXPECT_EQ(press("Left"), "Below");
    EXPECT_EQ(press("Up"), "A");
    button("Ahead", {500, 150});
    EXPECT_EQ(press("Right"), "Ahead");
}

TEST_F(WidgetsTest, LookupsByPathAndType) {
    engine->LoadSceneNow("Panel");
    auto* panel = GameObject::Find("Canvas/Panel");
    auto* count = WidgetFind::Child<Text>(*panel, "Diamond/txt_DiamondCount");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text, "10");
    EXPECT_EQ(WidgetFind::Child<Text>(*panel, "Diamond/missing"), nullptr);
    EXPECT_EQ(WidgetFind::Child<Button>(*panel, "Diamond"), nullptr);
    // The object itself first, then children in order.
    EXPECT_EQ(WidgetFind::InChildren<Image>(*panel), panel->GetComponent<Image>());
    auto* button = WidgetFind::Child<Button>(*panel, "btn_Start");
    EXPECT_EQ(WidgetFind::InChildren<Text>(button->gameObject())->text, "开始");
    EXPECT_EQ(WidgetFind::InChildren<Text>(*panel)->text, "开始");  // btn_Start comes before Diamond
}

TEST_F(WidgetsTest, OverlayDrawsLabelsAndButtonsOverEverything) {
    auto* canvas = MakeCanvas();
    Widget(canvas, "Full", {0, 0}, {1080, 1920})->AddComponent<Image>()->color = Color(0, 0, 1, 1);
    auto* host = GameObject::Create("Logw");
    auto* owner = host->AddComponent<RectTransform>();  // any behaviour can own a drawer
    int pressed = 0;
    OverlaySystem::AddDrawer(owner, [&] {
        if (GUI::Button({0, 0, 200, 100}, "Clear Log")) ++pressed;
        GUI::Label({0, 100, 540, 200}, "InitSdk 钻石", GUIStyle{40});
    });
    auto* overlay = engine->GetSystem<OverlaySystem>();
    overlay->SetPointer({100, 50}, false);
    Frames(1);
    auto px = Draw();
    int lit = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 0; x < 300; ++x) lit += PixelAt(px.get(), x, y).r > 128;
    EXPECT_GT(lit, 100);
    EXPECT_EQ(PixelAt(px.get(), 500, 900), Rgb(0, 0, 255));  // the canvas beneath is still drawn
    overlay->SetPointer({100, 50}, true);
    Frames(1);
    overlay->SetPointer({100, 50}, false);
    Frames(1);
    EXPECT_EQ(pressed, 1);
    host->SetActive(false);  // an inactive owner draws nothing
    Frames(1);
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace pellora::test
