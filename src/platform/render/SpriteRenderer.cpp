/*
 * Registers a SpriteRenderer with the render system while it is enabled, and turns its sorting
 * layer name into an index that is looked up again only when the name changes.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(SpriteRenderer)

int SpriteRenderer::sortingLayerIndex() const {
    // The flag is needed besides the name: the cached name starts empty, so an empty
    // sortingLayerName would otherwise match before any lookup.
    if (!m_LayerCached || m_CachedLayerName != sortingLayerName) {
        const auto& settings = Engine::Current().settings();
        int index = settings.SortingLayerOrder(sortingLayerName);
        if (index < 0) {
            Debug::LogWarning("sorting layer '" + sortingLayerName + "' is not declared; drawing it with \"Default\"");
            // Index 0 serves when "Default" is not declared either.
            index = std::max(0, settings.SortingLayerOrder("Default"));
        }
        m_CachedLayerName = sortingLayerName;
        m_CachedLayerIndex = index;
        m_LayerCached = true;
    }
    return m_CachedLayerIndex;
}

void SpriteRenderer::OnEnable() {
    if (auto* system = Engine::Current().GetSystem<RenderSystem>()) system->AddRenderer(this);
}

void SpriteRenderer::OnDisable() {
    if (auto* system = Engine::Current().GetSystem<RenderSystem>()) system->RemoveRenderer(this);
}

}  // namespace pellora
