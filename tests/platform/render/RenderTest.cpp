// Sprites through the headless renderer: what lands on screen, in which order, and where.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// Draws small scenes into a headless window and checks single pixels, coordinates and screenshot
// files against expected values. A test loads the "Small" scene or builds its own objects, then
// Draw() renders the current state at once and hands back a surface for PixelAt. Frames() advances
// the engine but leaves headless frames undrawn unless a screenshot needs them, so pixel checks go
// through Draw(). The window, the engine and the capture schedule are shared through static calls
// and the fixture. The last part checks text parsing and sprite loading.
const Rgb kBackground{0x10, 0x20, 0x30};
// PixelAt results are compared with these exactly, so they suit opaque pixels; blended ones are
// checked channel by channel with a tolerance of 2.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// At 200x200 the camera's own position falls on pixel (100, 100), which is why most checks read
// there.
class RenderTest : public HeadlessRenderTest {
protected:
    RenderTest() : HeadlessRenderTest("render", 200, 200) {}
};

// The layer is compared first and the order only within a layer, so "Background" with order 99
// still lies under "Default" with order -1.
TEST_F(RenderTest, LayersThenOrderDecideWhatIsOnTop) {
    engine->LoadSceneNow("Small");
    Frames(1);
    auto px = Draw();
    ASSERT_TRUE(px);
    EXPECT_EQ(PixelAt(px.get(), 100, 100), kRed);   // "Player" layer above everything
    EXPECT_EQ(PixelAt(px.get(), 70, 100), kBlue);   // order 5 above order -1 in "Default"
    EXPECT_EQ(PixelAt(px.get(), 55, 100), kRed);    // order -1, still above the "Background" layer
    EXPECT_EQ(PixelAt(px.get(), 45, 100), kGreen);  // "Background" at the bottom despite order 99
    EXPECT_EQ(PixelAt(px.get(), 5, 5), kBackground);
    // The draw order runs from bottom to top, so the last name is the sprite that covers the
    // others.
    std::vector<std::string> names;
    for (auto* r : render().drawOrder()) names.push_back(r->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Low", "Middle", "Front"}));
}

// Covers both ways to hide a sprite: switching off its renderer and deactivating its whole object.
TEST_F(RenderTest, DisabledAndHiddenRenderersAreNotDrawnAndOpacityBlends) {
    engine->LoadSceneNow("Small");
    GameObject::Find("Front")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    GameObject::Find("Middle")->SetActive(false);
    auto* low = GameObject::Find("Low")->GetComponent<SpriteRenderer>();
    low->color = Color(1, 0, 0, 0.5f);  // half over green
    Frames(1);
    auto px = Draw();
    Rgb mid = PixelAt(px.get(), 100, 100);
    // Half of red 255 and half of green 255 give about 128 and 127; the tolerance of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(mid.r, 128, 2);
    EXPECT_NEAR(mid.g, 127, 2);
    EXPECT_EQ(mid.b, 0);
    // Only "Back" and "Low" are left; the two hidden sprites must not be counted either.
    EXPECT_EQ(render().spritesDrawn(), 2u);
}

TEST_F(RenderTest, NegativeXScaleMirrorsAroundThePivot) {
    // Half: 40x20 px at 20 px per unit (2 x 1 units), pivot on its left edge, red then blue.
    auto half = Resources::Load<Sprite>("Pics/Half");
    ASSERT_TRUE(half);
    EXPECT_FLOAT_EQ(half->pixelsPerUnit(), 20);
    EXPECT_EQ(half->pivot(), Vector2(0, 0.5f));
    auto* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>();  // 20 px per unit on a 200 px screen
    auto* go = GameObject::Create("Flag");
    go->AddComponent<SpriteRenderer>()->sprite = half;
    // The pivot is at the world origin, pixel x 100. Two units at 20 px make 40 px, so red covers
    // 100 to 119 and blue 120 to 139. Mirrored, red covers 80 to 99 and blue 60 to 79.
    auto px = Draw();
    EXPECT_EQ(PixelAt(px.get(), 110, 100), kRed);  // starts at the pivot, going right
    EXPECT_EQ(PixelAt(px.get(), 130, 100), kBlue);
    EXPECT_EQ(PixelAt(px.get(), 90, 100), Rgb(0x30, 0x4d, 0x78));  // camera default background
    go->transform().SetLocalScale({-1, 1, 1});
    px = Draw();
    EXPECT_EQ(PixelAt(px.get(), 90, 100), kRed);  // now going left from the pivot
    EXPECT_EQ(PixelAt(px.get(), 70, 100), kBlue);
    EXPECT_EQ(PixelAt(px.get(), 110, 100), Rgb(0x30, 0x4d, 0x78));
}

// A frame is cleared with the camera's background unless an opaque backdrop overwrites every
// pixel: either way nothing of what the target held before shows, and a faded backdrop shows the
// clear under it.
TEST_F(RenderTest, TheClearIsLeftOutOnlyUnderABackdropThatOverwritesEveryPixel) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();  // 20 px per unit
    cam->backgroundColor = Color(0, 0, 1, 1);
    auto* backdrop = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
    // 60x50 px at 20 px per unit covers only 60x50 screen pixels, so the corners checked below are
    // reached only because the backdrop is extended.
    backdrop->sprite = Sprite::Solid(60, 50, Color(1, 0, 0, 1), 20);  // smaller than the screen
    backdrop->extendToScreenEdges = true;
    // The target holds a colour no frame draws before each frame.
    auto drawOver = [&](Uint8 r, Uint8 g, Uint8 b) {
        SDL_SetRenderDrawColor(Window::renderer(), r, g, b, 255);
        SDL_RenderClear(Window::renderer());
        return Draw();
    };
    for (float alpha : {1.0f, 0.5f}) {
        backdrop->color.a = alpha;
        // Magenta and green differ in every channel, so a pixel that keeps or blends in the old
        // target content comes out different in the two draws.
        auto once = drawOver(255, 0, 255);
        auto again = drawOver(0, 255, 0);
        ASSERT_TRUE(once && again);
        int differ = 0;
        for (int y = 0; y < once->h; ++y)
            for (int x = 0; x < once->w; ++x)
                differ += !(PixelAt(once.get(), x, y) == PixelAt(again.get(), x, y));
        EXPECT_EQ(differ, 0) << "alpha " << alpha << ": what the target held shows through";
        // The centre and two opposite corners. At alpha 0.5, red over the camera's blue gives
        // about (128, 0, 127).
        for (const auto& [x, y] : {std::pair{100, 100}, std::pair{0, 199}, std::pair{199, 0}}) {
            const Rgb px = PixelAt(once.get(), x, y);
            if (alpha == 1.0f)
                EXPECT_EQ(px, kRed) << x << "," << y;
            else
                EXPECT_TRUE(std::abs(px.r - 128) <= 2 && px.g == 0 && std::abs(px.b - 127) <= 2)
                    << x << "," << y << ": " << px.r << " " << px.g << " " << px.b;
        }
    }
}

TEST_F(RenderTest, WorldAndScreenPointsRoundTrip) {
    auto* go = GameObject::Create("Cam");
    auto* cam = go->AddComponent<Camera>();
    // The size is half the visible height, so 4 means 8 units from bottom to top.
    cam->orthographicSize = 4;  // 200 px / 8 units = 25 px per unit
    go->transform().SetPosition({1, 2, -10});
    EXPECT_EQ(Camera::main(), cam);
    struct Case {
        Vector3 world, screen;
    };
    // Screen y grows upwards here, unlike the rows of PixelAt, and z is the distance from the
    // camera. For {5, 6, 1}: x = 100 + (5 - 1) * 25 = 200, y = 100 + (6 - 2) * 25 = 200, z = 1 +
    // 10 = 11. Points on the screen's edge or in the camera's plane are converted like the others.
    for (const Case& c : {Case{{1, 2, 0}, {100, 100, 10}}, Case{{0, 0, 0}, {75, 50, 10}},
                          Case{{5, 6, 1}, {200, 200, 11}}, Case{{-3, 2.5f, -10}, {0, 112.5f, 0}}}) {
        Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-4);
        EXPECT_NEAR(s.y, c.screen.y, 1e-4);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
        Vector3 w = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
    }
}

// An enabled camera with the tag wins over untagged ones; among equals the one enabled earliest
// wins. Each step changes one thing and asks again, so a remembered answer must not go stale.
TEST_F(RenderTest, TheMainCameraFollowsCamerasComingGoingAndRetagged) {
    auto camera = [](const char* name) { return GameObject::Create(name)->AddComponent<Camera>(); };
    Camera* first = camera("First");
    Camera* second = camera("Second");
    EXPECT_EQ(Camera::main(), first);  // none tagged: the first enabled one
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    Camera* third = camera("Third");
    third->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), third);
    second->SetEnabled(true);  // tagged and enabled later: the first tagged in order of enabling
    EXPECT_EQ(Camera::main(), third);
    // Losing the tag is enough to lose the place, though the third camera stays enabled.
    third->gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object counts like disabling the camera: the second one still has its tag
    // but is no longer chosen.
    second->gameObject().SetActive(false);
    third->gameObject().SetActive(false);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, ScheduledScreenshotIsAPngOfThatFrame) {
    TempDir dir;
    engine->LoadSceneNow("Small");
    // Requests are held by ScreenCapture itself, not by this test's engine, so earlier ones are
    // dropped first.
    ScreenCapture::Clear();
    ScreenCapture::Schedule(dir.path() / "two.png", 2);
    // Without a frame number the request waits for WriteRemaining(), however many frames run.
    ScreenCapture::Schedule(dir.path() / "end.png", std::nullopt);
    Frames(1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "two.png"));
    Frames(1);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "two.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "end.png"));
    EXPECT_TRUE(ScreenCapture::WriteRemaining());
    for (const char* name : {"two.png", "end.png"}) {
        SurfacePtr shot(IMG_Load((dir.path() / name).string().c_str()), &SDL_FreeSurface);
        ASSERT_TRUE(shot) << name;
        EXPECT_EQ(shot->w, 200);
        EXPECT_EQ(PixelAt(shot.get(), 100, 100), kRed) << name;
        EXPECT_EQ(PixelAt(shot.get(), 5, 5), kBackground) << name;
    }
}

TEST(ScreenCaptureParse, RequestsAndWindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        const char* file;
        std::optional<std::uint64_t> frame;
    };
    for (const Case& c : {Case{"a.png", true, "a.png", {}}, Case{"out/b.png@30", true, "out/b.png", 30},
                          Case{"x@y.png@2", true, "x@y.png", 2}, Case{"a.png@0", false, "", {}},
                          Case{"a.png@", false, "", {}}, Case{"a.png@-1", false, "", {}},
                          Case{"@5", false, "", {}}, Case{"", false, "", {}}}) {
        std::filesystem::path file;
        std::optional<std::uint64_t> frame;
        EXPECT_EQ(ScreenCapture::ParseRequest(c.text, file, frame), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(file, c.file);
            EXPECT_EQ(frame, c.frame) << c.text;
        }
    }
    int w = 0, h = 0;
    EXPECT_TRUE(Window::ParseSize("720x1280", w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // Both sides must be present and be plain positive numbers; a side of 0, a sign, a stray
    // letter or a side as large as 100000 is refused.
    for (const char* bad : {"720", "x1280", "720x", "0x10", "10x-5", "7a0x100", "100000x100"})
        EXPECT_FALSE(Window::ParseSize(bad, w, h)) << bad;
}

TEST_F(RenderTest, SpritesLoadFromSvgAndPngAndBadSidecarsAreRefused) {
    auto png = Resources::Load<Sprite>("Pics/Dots");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 4);
    EXPECT_EQ(png->height(), 2);
    EXPECT_FLOAT_EQ(png->pixelsPerUnit(), 100);
    // World size is pixels divided by pixels per unit: 4 / 100 and 2 / 100.
    EXPECT_EQ(png->worldSize(), Vector2(0.04f, 0.02f));
    auto svg = Resources::Load<Sprite>("Pics/Red");
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->width(), 20);
    EXPECT_NE(svg->Texture(), nullptr);  // the window is open
    // Load reports a bad sidecar as an empty result, while LoadOrThrow gives the reason as an
    // exception, even after the same path has already failed once.
    EXPECT_FALSE(Resources::Load<Sprite>("Pics/Broken"));
    EXPECT_THROW(Resources::LoadOrThrow("Pics/Broken", typeid(Sprite)), FormatError);
}

}  // namespace
}  // namespace pellora::test
