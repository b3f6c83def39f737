#pragma once
// A headless window for render tests, and pixel reads from what was drawn.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "support/EngineFixture.h"

namespace pellora::test {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
    const std::uint8_t* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::uint32_t v = 0;
    if (s->format->BytesPerPixel == 4)
        std::memcpy(&v, p, 4);
    else if (s->format->BytesPerPixel == 3)
        v = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | p[1] << 8 | p[2] << 16) : (p[2] | p[1] << 8 | p[0] << 16);
    std::uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Engine test on a fixture, with a headless window of the given size open for each test.
class HeadlessRenderTest : public EngineTest {
protected:
    HeadlessRenderTest(const std::string& fixture, int width, int height)
        : EngineTest(fixture), m_Width(width), m_Height(height) {}
    void SetUp() override {
        Window::Open({m_Width, m_Height, true});
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Window::Close();
    }
    RenderSystem& render() { return *engine->GetSystem<RenderSystem>(); }
    // Draws the current state and reads it back.
    SurfacePtr Draw() {
        render().DrawFrame();
        return SurfacePtr(render().ReadPixels(), &SDL_FreeSurface);
    }

private:
    int m_Width, m_Height;
};

}  // namespace pellora::test
