/*
 * Shows ads over a small window and checks what is drawn and who receives the input. The base
 * fixture opens the window and reads back drawn pixels; the derived one puts a button and a
 * counting probe beneath the ad and feeds presses through an input source, one queued action per
 * frame. While an ad shows, the button's clicks and the probe's counts must not move, and the
 * agent's event log tells what the ad took instead. After the ad closes, the tests send the same
 * input again to prove that it gets through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/ads/AdMediationAgent.h"
#include "platform/ads/AdOverlay.h"
#include "platform/android/PhoneFixture.h"
#include "platform/android/ToastLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Window.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/FocusGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

namespace pellora::test {

class AdOverlayTest : public PhoneTest {
protected:
    static constexpr int kWidth = 270, kHeight = 480;
    void SetUp() override {
        // The window is opened before the base fixture sets up and closed after it tears down, so
        // it outlives the engine that draws into it.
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
        // The caller owns the returned copy of the pixels, so shots taken before, during and after
        // an ad can be compared later.
        return SurfacePtr(render.ReadPixels(), &SDL_FreeSurface);
    }
};

TEST_F(AdOverlayTest, TheShownAdCoversTheScreenWithACloseButtonAndToastsShowNearTheBottom) {
    auto& agent = AdMediationAgent::Instance();
    agent.Init("4f1c9a2e");
    agent.LoadInterstitial();
    Seconds(1.1);
    // Taken before the ad is shown, as the reference for the screen once the ad has gone.
    SurfacePtr before = Draw();
    agent.ShowInterstitial();
    ToastLog::Push({"钻石不足", ToastLog::kLengthLong, true});
    Frames(1);
    SurfacePtr shown = Draw();
    if (const char* keep = std::getenv("PELLORA_KEEP_SCREENSHOT"))
        engine->GetSystem<RenderSystem>()->SavePng(keep);

    SDL_Rect close = AdOverlay::CloseButton(kWidth, kHeight);
    EXPECT_EQ(PixelAt(shown.get(), 5, 5), (Rgb{24, 26, 38}));  // the ad's background
    // CloseButton() counts y from the top, as the surface does; this samples the middle of the
    // button, two pixels below its upper edge.
    EXPECT_EQ(PixelAt(shown.get(), close.x + close.w / 2, close.y + 2),
              (Rgb{230, 230, 230}));  // the close button
    // On a 270 by 480 window this is the pixel (29, 420), near the lower left corner.
    EXPECT_NE(PixelAt(shown.get(), kWidth / 10 + 2, kHeight - kHeight / 8),
              (Rgb{24, 26, 38}));  // the toast's box
    EXPECT_NE(PixelAt(before.get(), 5, 5), (Rgb{24, 26, 38}));

    // Under a phone's notch the close button keeps inside the safe area, drawn where it is hit.
    Screen::SetSafeAreaInsets({40, 12, 0, 0});
    const SDL_Rect inside = AdOverlay::CloseButton(kWidth, kHeight);
    // Of the insets {40, 12, 0, 0}, the 40 pushes the button down and the 12 pushes it left.
    EXPECT_EQ(inside.y, close.y + 40);
    EXPECT_EQ(inside.x, close.x - 12);
    SurfacePtr notched = Draw();
    EXPECT_EQ(PixelAt(notched.get(), inside.x + inside.w / 2, inside.y + 2), (Rgb{230, 230, 230}));
    // The old place shows the ad's background again, so the button has moved and is not drawn
    // twice.
    EXPECT_EQ(PixelAt(notched.get(), close.x + close.w / 2, close.y + 2), (Rgb{24, 26, 38}));
    // The insets are set on Screen itself, not on this fixture, so they are put back by hand.
    Screen::SetSafeAreaInsets({});

    Seconds(2.1);  // headless: the ad closes itself
    EXPECT_EQ(agent.showing(), AdKind::None);
    SurfacePtr after = Draw();
    EXPECT_EQ(PixelAt(after.get(), 5, 5), PixelAt(before.get(), 5, 5));
}

namespace {
// Stands in for the game under the ad: counts the pointer presses and releases it is told of.
class PointerProbe : public Behaviour {
public:
    int downs = 0, ups = 0, keys = 0;
    void Update() override {
        // Polled in Update as game code would, so input the ad keeps back leaves these counts
        // alone.
        downs += Input::GetMouseButtonDown(0);
        ups += Input::GetMouseButtonUp(0);
        for (int key : {SDLK_ESCAPE, SDLK_RETURN, SDLK_SPACE})
            keys += Input::GetKeyDown(key) + Input::GetKeyUp(key);
        for (int pad : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B})
            keys += Input::GetPadButtonDown(pad) + Input::GetPadButtonUp(pad);
    }
};
}  // namespace

// A button over the top half of the screen and a probe for the game, under the ad.
class AdInputTest : public AdOverlayTest {
protected:
    void SetUp() override {
        AdOverlayTest::SetUp();
        InputSystem::Current().AddSource([this](double) {
            // The action is moved out before it runs, so it happens in one frame only and later
            // frames add nothing until another is queued.
            if (m_Next) std::exchange(m_Next, {})(InputState::Get());
        });
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("btn_Restart");
        go->transform().SetParent(&canvas->transform(), false);
        go->AddComponent<RectTransform>()->sizeDelta = {1080, 960};  // canvas units, 4 to a pixel
        // With its centre 480 units above the middle and a height of 960, the button reaches from
        // the middle of the screen to the top edge.
        go->transform().SetLocalPosition({0, 480, 0});
        go->AddComponent<Image>();
        button = go->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        probe = GameObject::Create("Probe")->AddComponent<PointerProbe>();
        agent.Init("4f1c9a2e");
        Frames(1);
    }
    void Press(Vector2 at) {
        m_Next = [at](InputState& s) {
            // The pointer moves first, so the press begins at the new place and not where the last
            // tap ended.
            s.MovePointer(at);
            s.PressButton(0);
        };
        Frames(1);
    }
    void Release() {
        // Released wherever the pointer was left by the last press.
        m_Next = [](InputState& s) { s.ReleaseButton(0); };
        Frames(1);
    }
    void Tap(Vector2 at) {
        Press(at);
        Release();
    }
    // A key (or, with `pad`, a controller button) pressed in one frame and released in the next.
    void Hit(int code, bool pad) {
        m_Next = [=](InputState& s) { pad ? s.PressPadButton(code) : s.PressKey(code); };
        Frames(1);
        m_Next = [=](InputState& s) { pad ? s.ReleasePadButton(code) : s.ReleaseKey(code); };
        Frames(1);
    }
    // Counts over the whole log, so a test that shows several ads compares with a count taken
    // beforehand.
    long Logged(const std::string& name) const {
        return std::count(agent.eventLog().begin(), agent.eventLog().end(), name);
    }
    // Input positions: origin at the bottom left.
    static Vector2 CloseCentre() {
        SDL_Rect c = AdOverlay::CloseButton(kWidth, kHeight);
        // The rectangle counts y from the top and input from the bottom, so the centre's y is
        // subtracted from the window height.
        return {c.x + c.w / 2.0f, kHeight - (c.y + c.h / 2.0f)};
    }
    // At a height of 480 these lie 360 and 120 pixels above the bottom edge, one on the button and
    // one clear of it.
    static constexpr Vector2 kOnButton{kWidth / 2.0f, kHeight * 0.75f},
        kBelow{kWidth / 2.0f, kHeight * 0.25f};

    AdMediationAgent& agent = AdMediationAgent::Instance();
    Button* button = nullptr;
    PointerProbe* probe = nullptr;
    int clicks = 0;

private:
    std::function<void(InputState&)> m_Next;
};

TEST_F(AdInputTest, TapsOnTheShownAdAndItsCloseButtonReachNeitherTheInterfaceNorTheGame) {
    Tap(kOnButton);
    ASSERT_EQ(clicks, 1) << "the button works without an ad";
    ASSERT_EQ(probe->downs, 1);
    // The tap without an ad proved that button and probe respond; from zero, any later count is
    // input that slipped past the ad.
    clicks = probe->downs = probe->ups = 0;

    agent.ShowRewardedVideo();
    Frames(1);
    Press(kOnButton);
    EXPECT_FALSE(button->isPressed());
    Release();
    Tap(kBelow);
    EXPECT_EQ(Logged("RewardedVideoAdClicked"), 2) << "the ad took both taps";
    Press(CloseCentre());  // over the button too
    // The ad closes on the press, so the release below comes when no ad is showing and still has
    // to be kept from the button and the probe.
    EXPECT_EQ(agent.showing(), AdKind::None);
    Release();
    Frames(1);
    EXPECT_EQ(Logged("RewardedVideoAdClosed"), 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(probe->downs, 0);
    EXPECT_EQ(probe->ups, 0) << "not even the release of the press that closed the ad";

    Tap(kOnButton);  // input flows again
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
}

TEST_F(AdInputTest, APressHeldWhenTheAdOpensEndsWithoutAClickAndScriptedClicksAreRefused) {
    Press(kOnButton);
    ASSERT_TRUE(button->isPressed());
    agent.ShowRewardedVideo();
    Frames(1);
    EXPECT_FALSE(button->isPressed()) << "the ad took the press away";
    Release();
    // Time 0 has already passed, so the script tries its click at once, while the ad is up.
    InputSystem::Current().SetScript(ScriptedInput::Parse("0 click btn_Restart\n"));
    Frames(2);
    EXPECT_EQ(InputSystem::Current().script()->errorCount(), 1) << "the button is behind the ad";

    Seconds(AdMediationAgent::kHeadlessShowSeconds);  // headless: the ad closes itself
    ASSERT_EQ(agent.showing(), AdKind::None);
    EXPECT_EQ(clicks, 0);
    // The probe saw the press, which came before the ad, but must not see the release made under
    // it.
    EXPECT_EQ(probe->ups, 0);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdInputTest, TheCloseButtonHoldsTheFocusRingAndEscapeEnterSpaceAAndBCloseTheAd) {
    // The buttons under the ad take the focus as a panel's do: a key that slipped through would
    // press the focused one.
    button->gameObject().transform().parent()->gameObject().AddComponent<FocusGroup>();
    Frames(1);
    agent.ShowRewardedVideo();
    Frames(1);
    const SurfacePtr shown = Draw();
    if (const char* keep = std::getenv("PELLORA_KEEP_SCREENSHOT"))
        engine->GetSystem<RenderSystem>()->SavePng(keep);
    const SDL_Rect close = AdOverlay::CloseButton(kWidth, kHeight);
    // Samples above the button's top edge by 5/32 of its width, in whole pixels: a button 32 wide
    // is sampled 5 above.
    const Rgb ring = PixelAt(shown.get(), close.x + close.w / 2, close.y - close.w * 5 / 32);
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 170);
    EXPECT_LT(ring.b, 120) << "the yellow ring just above the close button";
    // Closed directly, so the first key case starts with no ad showing.
    agent.CloseShowingAd();
    Frames(2);

    struct Case {
        const char* name;
        int code;
        bool pad;
    };
    for (const Case& c : {Case{"Escape", SDLK_ESCAPE, false}, Case{"Return", SDLK_RETURN, false},
                          Case{"Space", SDLK_SPACE, false}, Case{"pad b", SDL_CONTROLLER_BUTTON_B, true},
                          Case{"pad a", SDL_CONTROLLER_BUTTON_A, true}}) {
        SCOPED_TRACE(c.name);
        // Earlier rounds and the direct close above are already in the log, so each case checks
        // for exactly one more.
        const long closedBefore = Logged("RewardedVideoAdClosed");
        agent.ShowRewardedVideo();
        Frames(1);
        ASSERT_EQ(agent.showing(), AdKind::RewardedVideo);
        Hit(c.code, c.pad);
        EXPECT_EQ(agent.showing(), AdKind::None);
        Frames(2);
        EXPECT_EQ(Logged("RewardedVideoAdClosed"), closedBefore + 1);
        EXPECT_EQ(clicks, 0) << "the focused button under the ad was not pressed";
        EXPECT_EQ(probe->keys, 0) << "neither the press nor the release reached the game";
    }
    // The control for the zero counts above: the same key does reach the focused button when no ad
    // is in the way.
    Hit(SDLK_RETURN, false);
    EXPECT_EQ(clicks, 1) << "without the ad, Enter presses the focused button again";
}

}  // namespace pellora::test
