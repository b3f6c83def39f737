// A canvas of 40 widgets (20 images, each with a label whose text does not change) drawn per frame,
// against the same pictures and the same rendered texts blitted raw at the same places, on the
// headless software renderer at 540x960. Target: at most 1.5x; unchanged labels make no new textures.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Window.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasSystem.h"
#include "platform/widgets/FontLibrary.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace {

using namespace pellora;

// Owns nothing: the texture belongs either to the picture sprite or to `rawTexts`.
struct Blit {
    SDL_Texture* texture;
    SDL_FRect dst;
};

struct Fixture {
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Sprite> picture;
    std::vector<Text*> labels;
    std::vector<Blit> raw;
    std::vector<SDL_Texture*> rawTexts;

    Fixture() {
        Window::Open({540, 960, true});
        engine = std::make_unique<Engine>(Engine::Options{AssetsLocation::Folder(), 3});
        picture = Sprite::Solid(64, 64, Color(0.2f, 0.6f, 1, 0.9f));
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 20; ++i) {
            auto* item = GameObject::Create("Item" + std::to_string(i));
            item->transform().SetParent(&canvas->transform(), false);
            item->AddComponent<RectTransform>()->sizeDelta = {400, 150};
            // Two columns, ten rows: `i / 2` is an integer division, so each pair shares a row.
            // Item 0 is at (-250, 850), item 19 at (250, -770).
            float x = (i % 2) * 500 - 250, y = 850 - (i / 2) * 180;
            item->transform().SetLocalPosition({x, y, 0});
            item->AddComponent<Image>()->sprite = picture;
            auto* label = GameObject::Create("txt");
            label->transform().SetParent(&item->transform(), false);
            auto* rt = label->AddComponent<RectTransform>();
            // The label spans its item's whole rectangle with nothing added, which is why the raw
            // text below is centred in the item's 200x75 pixels.
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->sizeDelta = {0, 0};
            auto* text = label->AddComponent<Text>();
            // Odd items get Latin text and even ones Chinese, so both kinds of glyph are in the
            // measurement. The number makes each label's text different.
            text->text = i % 2 ? "Best score  " + std::to_string(i) : "钻石不足 " + std::to_string(i);
            text->fontSize = 48;
            text->alignment = TextAnchor::MiddleCenter;
            labels.push_back(text);
            // The same picture and the same text, placed where the canvas puts them.
            float left = 270 + (x - 200) / 2, top = 480 - (y + 75) / 2;
            // Two canvas units make one pixel, with y flipped, so 400x150 becomes 200x75. Item 0
            // at (-250, 850) gives left = 270 - 225 = 45 and top = 480 - 462.5 = 17.5.
            raw.push_back({picture->Texture(), {left, top, 200, 75}});
            // Font size 48 and the wrap width of 400 are halved like the rectangle, to 24 and 200,
            // so that the raw text has the size of the canvas's text.
            TTF_Font* font = FontLibrary::ForText("sans-serif", 24, text->text);
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text->text.c_str(), SDL_Color{255, 255, 255, 255}, 200);
            SDL_Texture* t = SDL_CreateTextureFromSurface(Window::renderer(), s);
            rawTexts.push_back(t);
            // Centred by the surface's real size: a 120x30 text starts 40 pixels right of and 22.5
            // below the item's corner. The surface can be freed only after these reads; the
            // texture has its own copy of the pixels.
            raw.push_back({t, {left + (200 - s->w) / 2.0f, top + (75 - s->h) / 2.0f, static_cast<float>(s->w), static_cast<float>(s->h)}});
            SDL_FreeSurface(s);
        }
    }
    ~Fixture() {
        // These textures belong to the window's renderer, so they are destroyed while it is still
        // open.
        for (auto* t : rawTexts) SDL_DestroyTexture(t);
        engine.reset();
        Window::Close();
    }
};

// Both benchmarks share this one fixture, built on the first call.
Fixture& F() {
    static Fixture f;
    return f;
}

void BM_CanvasUnchangedTexts(benchmark::State& state) {
    auto& f = F();
    auto* canvas = f.engine->GetSystem<CanvasSystem>();
    canvas->Render(Window::renderer());  // the labels' textures are made here, once
    std::uint64_t made = 0;
    // The labels' counts are running totals, so the baseline is taken after the untimed first
    // render. The difference at the end covers the timed frames alone and is 0 when no label was
    // rendered again.
    for (auto* t : f.labels) made += t->renderCount();
    for (auto _ : state) canvas->Render(Window::renderer());
    std::uint64_t after = 0;
    for (auto* t : f.labels) after += t->renderCount();
    state.counters["newTextTextures"] = static_cast<double>(after - made);
}
BENCHMARK(BM_CanvasUnchangedTexts)->Unit(benchmark::kMicrosecond);

void BM_RawBlits(benchmark::State& state) {
    auto& f = F();
    SDL_Renderer* renderer = Window::renderer();
    for (auto _ : state) {
        // Each item's picture was stored just before its text, so in this order the text lands on
        // top.
        for (const auto& b : f.raw) SDL_RenderCopyF(renderer, b.texture, nullptr, &b.dst);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawBlits)->Unit(benchmark::kMicrosecond);

}  // namespace
