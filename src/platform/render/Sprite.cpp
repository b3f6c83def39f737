#include "platform/render/Sprite.h"

#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Errors.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Resources.h"
#include "platform/render/Window.h"

namespace pellora {

Sprite::Sprite(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot)
    : m_Surface(surface), m_PixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit), m_Pivot(pivot) {
    if (!m_Surface) throw ArgumentNullError("the surface is null", "surface");
    if (m_Surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(m_Surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(m_Surface);
        m_Surface = converted;
        if (!m_Surface) throw Exception(std::string("cannot convert a picture: ") + SDL_GetError());
    }
}

Sprite::~Sprite() {
    // A texture of an earlier renderer went with that renderer.
    if (m_Texture && m_TextureGeneration == Window::rendererGeneration() && Window::isOpen()) SDL_DestroyTexture(m_Texture);
    SDL_FreeSurface(m_Surface);
}

SDL_Texture* Sprite::Texture() const {
    SDL_Renderer* renderer = Window::renderer();
    if (!renderer) return nullptr;
    if (m_Texture && m_TextureGeneration == Window::rendererGeneration()) return m_Texture;
    m_Texture = SDL_CreateTextureFromSurface(renderer, m_Surface);
    m_TextureGeneration = Window::rendererGeneration();
    if (m_Texture) SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
    return m_Texture;
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file) {
    float ppu = kDefaultPixelsPerUnit;
    Vector2 pivot{0.5f, 0.5f};
    auto sidecar = file;
    sidecar.replace_extension(".sprite.json");
    if (std::filesystem::is_regular_file(sidecar)) {
        LoadContext ctx{sidecar.string(), "", {}};
        nlohmann::json j;
        try {
            std::ifstream in(sidecar);
            j = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            ctx.Fail(e.what());
        }
        if (!j.is_object()) ctx.Fail("expected an object");
        if (j.contains("pixelsPerUnit")) {
            ctx.field = "pixelsPerUnit";
            ppu = JsonNumber(j["pixelsPerUnit"], ctx);
            if (!(ppu > 0)) ctx.Fail("must be above 0");
        }
        if (j.contains("pivot")) {
            ctx.field = "pivot";
            FieldTraits<Vector2>::Load(pivot, j["pivot"], ctx);
        }
    }
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) throw IOError("cannot read the picture " + file.string() + ": " + IMG_GetError());
    return std::make_shared<Sprite>(surface, ppu, pivot);
}

std::shared_ptr<Sprite> Sprite::Solid(int width, int height, Color color, float pixelsPerUnit) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw Exception(std::string("cannot make a picture: ") + SDL_GetError());
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.R8(), color.G8(), color.B8(), color.A8()));
    return std::make_shared<Sprite>(s, pixelsPerUnit);
}

namespace {
const bool kSpriteLoader = Resources::RegisterLoader<Sprite>(
    {".svg", ".png"}, [](const std::filesystem::path& file, const std::string&) { return Sprite::LoadFile(file); });
}

}  // namespace pellora
