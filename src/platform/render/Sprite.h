#pragma once
// A picture as a resource: its size, how many pixels make one world unit, and the pivot (0..1 from
// the bottom-left) that sits on the owner's position. Loaded from SVG or PNG under
// assets/Resources. An optional sidecar "NAME.sprite.json" next to the picture sets
//   { "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "edgeTile": 0 }
// (these are also the defaults). edgeTile (the picture's own pixels): a backdrop's outer strips of
// that width repeat seamlessly, and are laid side by side where it is carried on beside itself
// (see EdgeFill); 0 stretches its edge columns instead.
// Loading reads only the size; the pixels are made when the sprite is first drawn, so pictures
// never shown cost nothing. An SVG is rasterised at the size it is drawn at on this screen (never
// above its declared size) and again, larger, only if it is later drawn larger. Once a texture of
// the current renderer holds the pixels, the memory copy goes; a new renderer makes them again from
// the file. Sprites load without a window and draw in headless runs as on the desktop.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Resource.h"
#include "platform/render/CopyMode.h"

namespace pellora {

class Sprite : public Resource {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    // Takes ownership of the surface (converted to 32-bit ARGB), which it keeps: there is nothing
    // else to make the pixels again from.
    Sprite(SDL_Surface* surface, float pixelsPerUnit = kDefaultPixelsPerUnit, Vector2 pivot = {0.5f, 0.5f});
    ~Sprite() override;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Reads a picture file's size and its sidecar. Raises IOError when the file cannot be read as a
    // picture, FormatError for a malformed sidecar.
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file);
    // A plain rectangle of one colour (for placeholders and plain images).
    static std::shared_ptr<Sprite> Solid(int width, int height, Color color,
                                         float pixelsPerUnit = kDefaultPixelsPerUnit);

    // The picture's own size in pixels (an SVG's declared size), known before any pixel is made.
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    float pixelsPerUnit() const { return m_PixelsPerUnit; }
    Vector2 pivot() const { return m_Pivot; }
    // Width of the outer strips that repeat, in the picture's own pixels (0: none), and as a share
    // of the picture's width.
    float edgeTile() const { return m_EdgeTile; }
    float edgeTileShare() const { return m_Width > 0 ? m_EdgeTile / static_cast<float>(m_Width) : 0; }
    // Size in world units.
    Vector2 worldSize() const { return {m_Width / m_PixelsPerUnit, m_Height / m_PixelsPerUnit}; }

    // The texture for the window's current renderer, with at least `scale` of the picture's own
    // pixels across (an SVG is rasterised to fit; other pictures are always at their own size).
    // Null when no window is open or the pixels cannot be made (logged once).
    SDL_Texture* Texture(float scale) const;
    // The texture as it is; made at the picture's own size when there is none yet.
    SDL_Texture* Texture() const;

    // Whether pixels exist (in memory or in a texture), and their scale of the picture's own size
    // (0 while none exist).
    bool rasterised() const { return m_RasterScale > 0; }
    float rasterScale() const { return m_RasterScale; }
    // Pixels made so far by this sprite (each rasterisation or decode).
    int rasterCount() const { return m_RasterCount; }
    // Whether every pixel of the current texture is fully opaque, and whether all but its outermost
    // ring are (what a backdrop carried to the screen's edges draws; worked out as it is made).
    CopyMode::Opacity opacity() const { return {m_Opaque, m_OpaqueInside}; }

    // Sets how a copy of this sprite's texture at `alpha` onto `dst` is drawn (see CopyMode); dst
    // null: a copy that turns.
    void SetDrawMode(SDL_Texture* texture, std::uint8_t alpha, const SDL_FRect* dst) const;

private:
    enum class Source { Pixels, Svg, Png, Solid };
    Sprite(Source source, int width, int height, float pixelsPerUnit, Vector2 pivot);
    // Makes the pixels at `scale` into m_Surface; false (logged once) when they cannot be made.
    bool Rasterise(float scale) const;
    void DropTexture() const;

    Source m_Source;
    int m_Width;
    int m_Height;
    float m_PixelsPerUnit;
    Vector2 m_Pivot;
    float m_EdgeTile = 0;
    std::filesystem::path m_File;
    Color m_Color;
    mutable SDL_Surface* m_Surface = nullptr;
    mutable float m_RasterScale = 0;
    mutable int m_RasterCount = 0;
    mutable bool m_Failed = false;
    mutable bool m_Opaque = false;
    mutable bool m_OpaqueInside = false;
    mutable SDL_Texture* m_Texture = nullptr;
    mutable std::uint64_t m_TextureGeneration = 0;
};

}  // namespace pellora
