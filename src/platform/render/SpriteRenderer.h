#pragma once
// Draws a sprite at its object's position, rotation and scale. A negative x scale mirrors it
// horizontally. Renderers are drawn by sorting layer (the project settings' declared order), then
// by order in layer, then from far to near (larger z first), then in the order they were enabled.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

namespace pellora {

class SpriteRenderer : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // A backdrop: its edge rows and columns carry on to the screen's edges (see EdgeFill).
    bool extendToScreenEdges = false;

    // Readable accessors in the style the game uses.
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void SetColor(Color c) { color = c; }
    void SetSortingLayerName(const std::string& name) { sortingLayerName = name; }

    // Index of the sorting layer in the project settings (unknown names draw with "Default").
    int sortingLayerIndex() const;

    void OnEnable() override;
    void OnDisable() override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("sprite", &SpriteRenderer::sprite);
        d.Field("color", &SpriteRenderer::color);
        d.Field("sortingLayerName", &SpriteRenderer::sortingLayerName);
        d.Field("sortingOrder", &SpriteRenderer::sortingOrder);
        d.Field("extendToScreenEdges", &SpriteRenderer::extendToScreenEdges);
    }

private:
    friend class RenderSystem;
    mutable std::string m_CachedLayerName;
    mutable int m_CachedLayerIndex = 0;
    mutable bool m_LayerCached = false;
    std::uint64_t m_EnableSequence = 0;
};

}  // namespace pellora
