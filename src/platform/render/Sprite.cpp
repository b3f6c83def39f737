#include "platform/render/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Resources.h"
#include "platform/render/CopyMode.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/Window.h"

namespace pellora {

namespace {

// Drawn within this of the pixels' scale is drawn sharp enough (rounding of sizes).
constexpr float kScaleTolerance = 1.01f;
// A sprite drawn larger than its pixels is rasterised with this much room above the size asked,
// so that a size that keeps growing (a window being resized) does not rasterise at every frame.
constexpr float kGrowthRoom = 1.25f;

SDL_Surface* ToArgb(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted) throw Exception(std::string("cannot convert a picture: ") + SDL_GetError());
    return converted;
}

// Every pixel's alpha at its most, leaving out a ring of `margin` pixels; a picture without an
// alpha channel or colour key is opaque.
bool AllOpaque(SDL_Surface* s, int margin) {
    const SDL_PixelFormat* f = s->format;
    if (SDL_HasColorKey(s)) return false;
    if (!f->Amask) return true;
    if (f->BytesPerPixel != 4) return false;  // pictures here are 32-bit; others are drawn blended
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = margin; y < s->h - margin && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = margin; x < s->w - margin; ++x)
            if ((row[x] & f->Amask) != f->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

std::string ReadHead(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string head(limit, '\0');
    in.read(head.data(), static_cast<std::streamsize>(limit));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// A length in user units: a plain number or one in "px". Anything else (other units, percent) is
// left to the rasteriser.
std::optional<float> SvgLength(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    float v = std::strtof(begin, &end);
    if (end == begin || !(v > 0) || !std::isfinite(v)) return std::nullopt;
    std::string rest(end);
    rest.erase(std::remove_if(rest.begin(), rest.end(), [](unsigned char c) { return std::isspace(c); }),
               rest.end());
    if (!rest.empty() && rest != "px") return std::nullopt;
    return v;
}

std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// The size an SVG declares on its root element, as the rasteriser reads it at scale 1 (a fraction
// of a pixel counts as a whole one): width and height in user units, or else the view box's.
// Nothing when the root element says it in another form; the caller then rasterises to learn it.
std::optional<std::pair<int, int>> SvgDeclaredSize(const std::filesystem::path& file) {
    const std::string head = ReadHead(file, 8192);
    std::size_t start = std::string::npos;
    for (std::size_t at = head.find("<svg"); at != std::string::npos; at = head.find("<svg", at + 1)) {
        char next = at + 4 < head.size() ? head[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') {
            start = at;
            break;
        }
    }
    if (start == std::string::npos) return std::nullopt;
    const std::size_t end = head.find('>', start);
    if (end == std::string::npos) return std::nullopt;
    const std::string tag = head.substr(start, end - start);
    auto width = Attribute(tag, "width");
    auto height = Attribute(tag, "height");
    float w = 0, h = 0;
    if (width || height) {
        if (!width || !height) return std::nullopt;
        auto wl = SvgLength(*width), hl = SvgLength(*height);
        if (!wl || !hl) return std::nullopt;
        w = *wl;
        h = *hl;
    } else {
        auto box = Attribute(tag, "viewBox");
        if (!box) return std::nullopt;
        std::string numbers = *box;
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        float x = 0, y = 0;
        if (!(in >> x >> y >> w >> h) || !(w > 0) || !(h > 0)) return std::nullopt;
    }
    if (w > 65536 || h > 65536) return std::nullopt;
    return std::pair{static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

// A PNG's size from its header chunk.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file) {
    const std::string head = ReadHead(file, 24);
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (head.size() < 24 || head.compare(0, 8, kSignature, 8) != 0 || head.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 65536 || h > 65536) return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

Sprite::Sprite(Source source, int width, int height, float pixelsPerUnit, Vector2 pivot)
    : m_Source(source),
      m_Width(width),
      m_Height(height),
      m_PixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      m_Pivot(pivot) {}

Sprite::Sprite(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot)
    : Sprite(Source::Pixels, 0, 0, pixelsPerUnit, pivot) {
    if (!surface) throw ArgumentNullError("the surface is null", "surface");
    m_Surface = ToArgb(surface);
    m_Width = m_Surface->w;
    m_Height = m_Surface->h;
    m_RasterScale = 1;
}

Sprite::~Sprite() {
    DropTexture();
    if (m_Surface) SDL_FreeSurface(m_Surface);
}

void Sprite::DropTexture() const {
    // A texture of an earlier renderer went with that renderer.
    if (m_Texture && m_TextureGeneration == Window::rendererGeneration() && Window::isOpen())
        SDL_DestroyTexture(m_Texture);
    m_Texture = nullptr;
}

bool Sprite::Rasterise(float scale) const {
    if (m_Failed) return false;
    SDL_Surface* made = nullptr;
    std::string error;
    switch (m_Source) {
        case Source::Pixels:
            return m_Surface != nullptr;
        case Source::Solid:
            made = SDL_CreateRGBSurfaceWithFormat(0, m_Width, m_Height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (made)
                SDL_FillRect(
                    made, nullptr,
                    SDL_MapRGBA(made->format, m_Color.R8(), m_Color.G8(), m_Color.B8(), m_Color.A8()));
            break;
        case Source::Png:
            made = IMG_Load(m_File.string().c_str());
            break;
        case Source::Svg: {
            // Both sides bound the scale; the rasteriser keeps the picture's proportions.
            int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(m_Width) * scale)));
            int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(m_Height) * scale)));
            // The same file at the same size gives the same pixels: an earlier run's may be kept.
            std::string key = SpriteCache::enabled() ? SpriteCache::ContentKey(m_File) : std::string();
            if (!key.empty()) made = SpriteCache::Load(key, w, h);
            if (made) break;
            if (SDL_RWops* rw = SDL_RWFromFile(m_File.string().c_str(), "rb")) {
                made = IMG_LoadSizedSVG_RW(rw, w, h);
                SDL_RWclose(rw);
            }
            if (made && !key.empty()) SpriteCache::Store(key, w, h, made);
            break;
        }
    }
    if (!made) {
        m_Failed = true;
        Debug::LogError("picture '" + (m_File.empty() ? name() : m_File.string()) +
                        "' could not be made: " + IMG_GetError());
        return false;
    }
    if (m_Surface) SDL_FreeSurface(m_Surface);
    m_Surface = made;
    m_RasterScale =
        m_Source == Source::Svg ? static_cast<float>(made->w) / static_cast<float>(m_Width) : 1.0f;
    ++m_RasterCount;
    return true;
}

SDL_Texture* Sprite::Texture() const {
    SDL_Renderer* renderer = Window::renderer();
    if (!renderer) return nullptr;
    if (m_Texture && m_TextureGeneration == Window::rendererGeneration()) return m_Texture;
    return Texture(1);
}

SDL_Texture* Sprite::Texture(float scale) const {
    SDL_Renderer* renderer = Window::renderer();
    if (!renderer) return nullptr;
    const bool current = m_Texture && m_TextureGeneration == Window::rendererGeneration();
    // Never above the picture's own size, and at least one pixel across.
    const float floor = 1.0f / static_cast<float>(std::max(1, std::max(m_Width, m_Height)));
    const float want = m_Source == Source::Svg ? std::clamp(scale, floor, 1.0f) : 1.0f;
    if (current && want <= m_RasterScale * kScaleTolerance) return m_Texture;
    if (!current) m_Texture = nullptr;  // an earlier renderer's, gone with it
    // Pixels in memory at a fitting scale serve as they are; otherwise they are made.
    if (!m_Surface || want > m_RasterScale * kScaleTolerance) {
        if (!Rasterise(current ? std::min(1.0f, want * kGrowthRoom) : want))
            return current ? m_Texture : nullptr;
    }
    DropTexture();
    m_OpaqueInside = AllOpaque(m_Surface, m_Surface->w > 2 && m_Surface->h > 2 ? 1 : 0);
    m_Opaque = m_OpaqueInside && AllOpaque(m_Surface, 0);
    m_Texture = SDL_CreateTextureFromSurface(renderer, m_Surface);
    m_TextureGeneration = Window::rendererGeneration();
    if (!m_Texture) return nullptr;
    SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
    // The texture holds the pixels now; a picture made from a file or a colour can make them again.
    if (m_Source != Source::Pixels) {
        SDL_FreeSurface(m_Surface);
        m_Surface = nullptr;
    }
    return m_Texture;
}

void Sprite::SetDrawMode(SDL_Texture* texture, std::uint8_t alpha, const SDL_FRect* dst) const {
    CopyMode::Set(texture, opacity(), alpha, nullptr, dst);
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file) {
    float ppu = kDefaultPixelsPerUnit;
    Vector2 pivot{0.5f, 0.5f};
    float edgeTile = 0;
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
        if (j.contains("edgeTile")) {
            ctx.field = "edgeTile";
            edgeTile = JsonNumber(j["edgeTile"], ctx);
            if (!(edgeTile >= 0)) ctx.Fail("must be 0 or more");
        }
    }
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const Source source = ext == ".svg" ? Source::Svg : ext == ".png" ? Source::Png : Source::Pixels;
    auto size = source == Source::Svg   ? SvgDeclaredSize(file)
                : source == Source::Png ? PngSize(file)
                                        : std::nullopt;
    if (!size) {
        // A form the header does not tell: read the picture now, as it is.
        SDL_Surface* surface = IMG_Load(file.string().c_str());
        if (!surface) throw IOError("cannot read the picture " + file.string() + ": " + IMG_GetError());
        if (source == Source::Pixels) {
            auto sprite = std::make_shared<Sprite>(surface, ppu, pivot);
            sprite->m_EdgeTile = edgeTile;
            return sprite;
        }
        size = std::pair{surface->w, surface->h};
        auto sprite = std::shared_ptr<Sprite>(new Sprite(source, size->first, size->second, ppu, pivot));
        sprite->m_File = file;
        sprite->m_EdgeTile = edgeTile;
        sprite->m_Surface = surface;
        sprite->m_RasterScale = 1;
        sprite->m_RasterCount = 1;
        return sprite;
    }
    auto sprite = std::shared_ptr<Sprite>(new Sprite(source, size->first, size->second, ppu, pivot));
    sprite->m_File = file;
    sprite->m_EdgeTile = edgeTile;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Solid(int width, int height, Color color, float pixelsPerUnit) {
    auto sprite = std::shared_ptr<Sprite>(
        new Sprite(Source::Solid, std::max(1, width), std::max(1, height), pixelsPerUnit, {0.5f, 0.5f}));
    sprite->m_Color = color;
    return sprite;
}

namespace {
const bool kSpriteLoader = Resources::RegisterLoader<Sprite>(
    {".svg", ".png"},
    [](const std::filesystem::path& file, const std::string&) { return Sprite::LoadFile(file); });
}

}  // namespace pellora
