#pragma once
// A picture as a resource: pixels (kept in memory), how many pixels make one world unit, and the
// pivot (0..1 from the bottom-left) that sits on the owner's position. Loaded from SVG or PNG
// under assets/Resources. An optional sidecar "NAME.sprite.json" next to the picture sets
//   { "pixelsPerUnit": 100, "pivot": [0.5, 0.5] }
// (these are also the defaults). The texture for the current renderer is made on first use, so
// sprites load without a window and draw in headless runs as on the desktop.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Resource.h"

namespace pellora {

class Sprite : public Resource {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    // Takes ownership of the surface (converted to 32-bit ARGB).
    Sprite(SDL_Surface* surface, float pixelsPerUnit = kDefaultPixelsPerUnit, Vector2 pivot = {0.5f, 0.5f});
    ~Sprite() override;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Reads a picture file and its sidecar. Raises IOError when the file cannot be read as a picture,
    // FormatError for a malformed sidecar.
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& file);
    // A plain rectangle of one colour (for placeholders and plain images).
    static std::shared_ptr<Sprite> Solid(int width, int height, Color color, float pixelsPerUnit = kDefaultPixelsPerUnit);

    int width() const { return m_Surface->w; }
    int height() const { return m_Surface->h; }
    float pixelsPerUnit() const { return m_PixelsPerUnit; }
    Vector2 pivot() const { return m_Pivot; }
    // Size in world units.
    Vector2 worldSize() const { return {width() / m_PixelsPerUnit, height() / m_PixelsPerUnit}; }
    SDL_Surface* surface() const { return m_Surface; }

    // The texture for the window's current renderer; null when no window is open.
    SDL_Texture* Texture() const;

private:
    SDL_Surface* m_Surface;
    float m_PixelsPerUnit;
    Vector2 m_Pivot;
    mutable SDL_Texture* m_Texture = nullptr;
    mutable std::uint64_t m_TextureGeneration = 0;
};

}  // namespace pellora
