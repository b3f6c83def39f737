// Sprites keep their size from loading and make their pixels when first drawn, at the size drawn.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/CopyMode.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255};

class SpriteTest : public HeadlessRenderTest {
protected:
    SpriteTest() : HeadlessRenderTest("render", 200, 200) {}
    // A camera of 20 px per unit and one sprite at the origin.
    SpriteRenderer* Show(const std::shared_ptr<Sprite>& sprite, float scale = 1) {
        GameObject::Create("Cam")->AddComponent<Camera>();
        auto* go = GameObject::Create("Shown");
        go->transform().SetLocalScale({scale, scale, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        return r;
    }
    static int TextureWidth(SDL_Texture* t) {
        int w = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, nullptr);
        return w;
    }
};

TEST_F(SpriteTest, SizeIsKnownAtLoadAndMatchesTheRasterisedPicture) {
    TempDir dir;
    struct Case {
        const char* root;
        int w, h;
        bool readAtLoad;  // a form the header does not tell
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="12">)", 30, 12, false},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width='30px' height = "12px" viewBox="0 0 60 24">)", 30,
         12, false},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="20.5" height="7">)", 21, 7, false},
        {R"(<?xml version="1.0"?><!-- <svgx --><svg viewBox="0,0,18,9" xmlns="http://www.w3.org/2000/svg">)",
         18, 9, false},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height="5mm">)", 0, 0, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        auto file = dir.path() / ("p" + std::to_string(i++) + ".svg");
        std::ofstream(file) << c.root << R"(<rect width="100" height="100" fill="#ff0000"/></svg>)";
        auto sprite = Sprite::LoadFile(file);
        EXPECT_EQ(sprite->rasterised(), c.readAtLoad) << c.root;
        const int w = sprite->width(), h = sprite->height();
        if (!c.readAtLoad) {
            EXPECT_EQ(w, c.w) << c.root;
            EXPECT_EQ(h, c.h) << c.root;
        }
        SDL_Texture* t = sprite->Texture(1);
        ASSERT_NE(t, nullptr) << c.root;
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        EXPECT_EQ(tw, w) << c.root;
        EXPECT_EQ(th, h) << c.root;
    }
    // Every picture the game ships: the size read from its header is the rasteriser's.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(FixtureDir("render") / "../../../assets")) {
        if (entry.path().extension() != ".svg" && entry.path().extension() != ".png") continue;
        auto sprite = Sprite::LoadFile(entry.path());
        EXPECT_FALSE(sprite->rasterised()) << entry.path();
        SDL_Texture* t = sprite->Texture(1);
        ASSERT_NE(t, nullptr) << entry.path();
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        EXPECT_EQ(tw, sprite->width()) << entry.path();
        EXPECT_EQ(th, sprite->height()) << entry.path();
    }
    std::ofstream(dir.path() / "junk.png") << "not a picture";
    EXPECT_THROW(Sprite::LoadFile(dir.path() / "junk.png"), IOError);
}

TEST_F(SpriteTest, OnlyDrawnSpritesAreRasterised) {
    auto red = Resources::Load<Sprite>("Pics/Red");  // 20x20
    auto green = Resources::Load<Sprite>("Pics/Green");
    auto dots = Resources::Load<Sprite>("Pics/Dots");  // a PNG
    ASSERT_TRUE(red && green && dots);
    EXPECT_EQ(red->worldSize(), Vector2(0.2f, 0.2f));  // before any pixel exists
    EXPECT_EQ(dots->width(), 4);
    Show(red, 10);
    auto* away = GameObject::Create("Away");
    away->transform().SetPosition({50, 0, 0});  // far off the screen
    away->AddComponent<SpriteRenderer>()->sprite = green;
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<SpriteRenderer>()->sprite = dots;
    hidden->SetActive(false);
    Frames(3);  // headless frames nobody sees are not drawn
    EXPECT_FALSE(red->rasterised());
    auto px = Draw();
    EXPECT_EQ(PixelAt(px.get(), 100, 100), kRed);
    EXPECT_TRUE(red->rasterised());
    EXPECT_FALSE(green->rasterised());
    EXPECT_FALSE(dots->rasterised());
}

// Copies that blending and filtering would leave as they are go without them; the pixels are those
// of blended, filtered copies all the same.
TEST_F(SpriteTest, OpaqueCopiesAtTheirOwnSizeGoPlainAndLeaveThePixelsAsTheyWere) {
    auto red = Resources::Load<Sprite>("Pics/Red");  // an opaque SVG, 20x20: at scale 5, its own size
    auto glass = Sprite::Solid(40, 40, Color(0, 0, 1, 0.5f), 20);
    auto faded = Sprite::Solid(20, 20, Color(0, 1, 0, 1), 20);
    auto grown = Sprite::Solid(10, 10, Color(1, 1, 0, 1), 20);
    ASSERT_TRUE(red);
    Show(red, 5);
    auto place = [](const char* name, const std::shared_ptr<Sprite>& sprite, Vector3 at, float scale = 1) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->transform().SetLocalScale({scale, scale, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = 1;
        return r;
    };
    place("Glass", glass, {1.2f, 0.6f, 0});  // half over the red one
    place("Faded", faded, {-1.5f, -1.5f, 0})->color.a = 0.4f;
    place("Grown", grown, {2.1f, -2.3f, 0}, 1.7f);  // drawn larger: filtered
    auto modes = [](const Sprite& s) {
        SDL_Texture* t = s.Texture();
        SDL_BlendMode blend;
        SDL_ScaleMode scale;
        SDL_GetTextureBlendMode(t, &blend);
        SDL_GetTextureScaleMode(t, &scale);
        return std::pair{blend, scale};
    };

    auto plain = Draw();
    EXPECT_TRUE(red->opacity().whole);
    EXPECT_FALSE(glass->opacity().whole);
    EXPECT_FALSE(glass->opacity().inside);
    EXPECT_EQ(modes(*red), std::pair(SDL_BLENDMODE_NONE, SDL_ScaleModeNearest));
    EXPECT_EQ(modes(*glass), std::pair(SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest));
    EXPECT_EQ(modes(*faded), std::pair(SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest)) << "drawn at 40 %";
    EXPECT_EQ(modes(*grown), std::pair(SDL_BLENDMODE_NONE, SDL_ScaleModeLinear));

    CopyMode::SetPlainCopies(false);
    auto blended = Draw();
    CopyMode::SetPlainCopies(true);
    EXPECT_EQ(modes(*red), std::pair(SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear));
    int differ = 0;
    for (int y = 0; y < plain->h; ++y)
        for (int x = 0; x < plain->w; ++x)
            differ += !(PixelAt(plain.get(), x, y) == PixelAt(blended.get(), x, y));
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(PixelAt(plain.get(), 95, 100), kRed);
    EXPECT_EQ(PixelAt(plain.get(), 108, 100), (Rgb{126, 0, 127}));
}

// Which copies go plain: a copy at its own size on whole pixels reads only its own texels; a
// filtered one reads a texel past its part too, which for a backdrop's inner part is the
// half-covered outer ring, so blending it away would show those texels as they are.
TEST(CopyModeTest, ACopyGoesPlainOnlyWhereEveryTexelItReadsIsOpaque) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 20, 10);
    const CopyMode::Opacity whole{true, true}, inside{false, true}, none{};
    const SDL_Rect inner{1, 1, 18, 8};
    struct Case {
        const char* what;
        CopyMode::Opacity opacity;
        std::uint8_t alpha;
        const SDL_Rect* src;
        SDL_FRect dst;
        bool turned;
        SDL_BlendMode blend;
        SDL_ScaleMode scale;
    } cases[] = {
        {"opaque, own size",
         whole,
         255,
         nullptr,
         {3, 4, 20, 10},
         false,
         SDL_BLENDMODE_NONE,
         SDL_ScaleModeNearest},
        {"opaque, faded",
         whole,
         254,
         nullptr,
         {3, 4, 20, 10},
         false,
         SDL_BLENDMODE_BLEND,
         SDL_ScaleModeNearest},
        {"opaque, between pixels",
         whole,
         255,
         nullptr,
         {3.5f, 4, 20, 10},
         false,
         SDL_BLENDMODE_NONE,
         SDL_ScaleModeLinear},
        {"opaque, scaled",
         whole,
         255,
         nullptr,
         {3, 4, 30, 15},
         false,
         SDL_BLENDMODE_NONE,
         SDL_ScaleModeLinear},
        {"opaque, turned",
         whole,
         255,
         nullptr,
         {3, 4, 20, 10},
         true,
         SDL_BLENDMODE_NONE,
         SDL_ScaleModeLinear},
        {"see-through", none, 255, nullptr, {3, 4, 20, 10}, false, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest},
        {"inner part at its own size",
         inside,
         255,
         &inner,
         {3, 4, 18, 8},
         false,
         SDL_BLENDMODE_NONE,
         SDL_ScaleModeNearest},
        {"inner part scaled",
         inside,
         255,
         &inner,
         {3, 4, 27, 12},
         false,
         SDL_BLENDMODE_BLEND,
         SDL_ScaleModeLinear},
        {"the ring itself",
         inside,
         255,
         nullptr,
         {3, 4, 20, 10},
         false,
         SDL_BLENDMODE_BLEND,
         SDL_ScaleModeNearest},
    };
    for (const Case& c : cases) {
        CopyMode::Set(t, c.opacity, c.alpha, c.src, c.turned ? nullptr : &c.dst);
        SDL_BlendMode blend;
        SDL_ScaleMode scale;
        SDL_GetTextureBlendMode(t, &blend);
        SDL_GetTextureScaleMode(t, &scale);
        EXPECT_EQ(blend, c.blend) << c.what;
        EXPECT_EQ(scale, c.scale) << c.what;
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(SpriteTest, AnSvgIsRasterisedAtTheSizeDrawnAndAgainOnlyWhenDrawnLarger) {
    // Half: 40x20 px at 20 px per unit, red left half, blue right half; the camera's 20 px per unit
    // draw it 20x10 at scale 0.5.
    auto half = Resources::Load<Sprite>("Pics/Half");
    ASSERT_TRUE(half);
    auto* r = Show(half, 0.5f);
    auto px = Draw();
    EXPECT_FLOAT_EQ(half->rasterScale(), 0.5f);
    EXPECT_EQ(PixelAt(px.get(), 105, 100), kRed);
    EXPECT_EQ(PixelAt(px.get(), 115, 100), kBlue);
    r->transform().SetLocalScale({0.3f, 0.3f, 1});  // smaller: the pixels there serve
    Draw();
    EXPECT_EQ(half->rasterCount(), 1);
    r->transform().SetLocalScale({4, 4, 1});  // larger: at most its own size
    px = Draw();
    EXPECT_EQ(half->rasterCount(), 2);
    EXPECT_FLOAT_EQ(half->rasterScale(), 1);
    EXPECT_EQ(TextureWidth(half->Texture()), 40);
    EXPECT_EQ(PixelAt(px.get(), 150, 100), kRed);
    EXPECT_EQ(PixelAt(px.get(), 190, 100), kBlue);
    Draw();
    EXPECT_EQ(half->rasterCount(), 2);
}

TEST_F(SpriteTest, ANewRendererGetsThePixelsAgainFromTheFile) {
    auto half = Resources::Load<Sprite>("Pics/Half");
    auto solid = Sprite::Solid(40, 40, Color(0, 0, 1), 20);  // 2 x 2 units
    auto* r = Show(half);
    auto* block = GameObject::Create("Block");
    block->transform().SetPosition({-4, 0, 0});
    block->AddComponent<SpriteRenderer>()->sprite = solid;
    Draw();
    ASSERT_TRUE(half->rasterised());
    Window::Open({200, 200, true});  // the old renderer and its textures go
    auto px = Draw();
    EXPECT_EQ(half->rasterCount(), 2);
    EXPECT_EQ(PixelAt(px.get(), 110, 100), kRed);
    EXPECT_EQ(PixelAt(px.get(), 130, 100), kBlue);
    EXPECT_EQ(PixelAt(px.get(), 20, 100), kBlue);  // the solid block, made again from its colour
    (void)r;
}

}  // namespace
}  // namespace pellora::test
