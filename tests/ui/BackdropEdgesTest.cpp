// The game's own backdrops reach every edge of any window shape: no pixel of a screen edge, nor of
// the middle row and column, shows the camera's clear colour, for each world theme and for the
// login picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ManagerVars.h"
#include "core/serialization/GameDataFile.h"
#include "gameplay/BgTheme.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Window.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// A colour no backdrop uses, so any bare pixel shows.
const Color kClear{1, 0, 1, 1};
const Rgb kClearRgb{255, 0, 255};

// Every fourth pixel along the four edges, and every pixel of the middle row and column (where
// the picture meets what carries its edges on), that shows the clear colour, as "x,y".
std::vector<std::string> BarePixels(SDL_Surface* s) {
    std::vector<std::string> bare;
    auto check = [&](int x, int y) {
        if (PixelAt(s, x, y) == kClearRgb) bare.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    for (int x = 0; x < s->w; ++x) {
        check(x, s->h / 2);
        if (x % 4 == 0) {
            check(x, 0);
            check(x, s->h - 1);
        }
    }
    for (int y = 0; y < s->h; ++y) {
        check(s->w / 2, y);
        if (y % 4 == 0) {
            check(0, y);
            check(s->w - 1, y);
        }
    }
    return bare;
}

SurfacePtr DrawScene(Engine& engine) {
    auto* render = engine.GetSystem<RenderSystem>();
    render->DrawFrame();
    return SurfacePtr(render->ReadPixels(), &SDL_FreeSurface);
}

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{540, 960}, {1000, 600}, {1600, 500}, {400, 1000}, {1280, 1024}};

class BackdropEdges : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(data.path());
        PlayerPrefs::Open(data.path());
    }
    void TearDown() override { PlayerPrefs::Close(); }
    TempDir data;
};

TEST_F(BackdropEdges, EveryWorldThemeCoversEveryWindowShape) {
    for (const Shape& shape : kShapes) {
        Window::Open({shape.w, shape.h, true});
        {
            Engine engine(Engine::Options{AssetsLocation::Folder(), 3});
            engine.LoadSceneNow("Main");
            engine.Step(1.0 / 60);
            Camera::main()->backgroundColor = kClear;
            auto* theme = Object::FindObjectOfType<BgTheme>();
            ASSERT_NE(theme, nullptr);
            const auto& sprites = theme->vars->bgThemeSpriteList;
            ASSERT_FALSE(sprites.empty());
            for (size_t i = 0; i < sprites.size(); ++i) {
                SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " theme " +
                             std::to_string(i));
                theme->m_SpriteRenderer->SetSprite(sprites[i]);
                const auto shot = DrawScene(engine);
                ASSERT_TRUE(shot);
                const auto bare = BarePixels(shot.get());
                EXPECT_TRUE(bare.empty()) << bare.size() << " bare pixels, the first at " << bare.front();
            }
        }
        Window::Close();
    }
}

TEST_F(BackdropEdges, TheLoginPictureCoversEveryWindowShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        Window::Open({shape.w, shape.h, true});
        {
            Engine engine(Engine::Options{AssetsLocation::Folder(), 3});
            engine.LoadSceneNow("Login");
            engine.Step(1.0 / 60);
            Camera::main()->backgroundColor = kClear;
            const auto shot = DrawScene(engine);
            ASSERT_TRUE(shot);
            const auto bare = BarePixels(shot.get());
            EXPECT_TRUE(bare.empty()) << bare.size() << " bare pixels, the first at " << bare.front();
        }
        Window::Close();
    }
}

}  // namespace
}  // namespace pellora::test
