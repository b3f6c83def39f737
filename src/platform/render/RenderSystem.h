#pragma once
// Draws each frame into the window: clears with the main camera's background (unless a backdrop
// overwrites every pixel), draws the sprite renderers in sorting order, then the passes over them (canvas,
// overlay), writes the screenshots due this frame and presents. Without an open window it draws nothing;
// headless, it draws only the frames a screenshot is due in (nobody else sees them, and drawing is most of a
// frame's cost).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderPass.h"

namespace pellora {

class Camera;
class SpriteRenderer;

class RenderSystem : public EngineSystem {
public:
    static constexpr int kSystemOrder = 1000;

    void OnRender() override;

    // Draws the whole frame (world and passes) into the renderer without presenting it.
    void DrawFrame();
    // Only the sprites (what the sprite benchmark measures).
    void DrawWorld();
    // The pixels of what was last drawn, as a new ARGB surface (the caller frees it); null without
    // a window.
    SDL_Surface* ReadPixels() const;
    // Writes what was last drawn as PNG; false (logged) when it cannot.
    bool SavePng(const std::filesystem::path& file) const;

    void AddPass(int order, RenderPass* pass);
    void RemovePass(RenderPass* pass);

    void AddRenderer(SpriteRenderer* r);
    void RemoveRenderer(SpriteRenderer* r);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    const std::vector<Camera*>& cameras() const { return m_Cameras; }
    // The first enabled camera tagged "MainCamera", else the first enabled one; null without one.
    // Kept until a camera comes or goes or a tag changes (every platform asks each frame).
    Camera* mainCamera() {
        if (m_MainCameraKnown && m_MainCameraTags == GameObject::tagChanges()) return m_MainCamera;
        return FindMainCamera();
    }
    // The renderers in the order the last frame drew them (for tests).
    const std::vector<SpriteRenderer*>& drawOrder() const { return m_DrawOrder; }
    std::size_t spritesDrawn() const { return m_SpritesDrawn; }
    // Frames the loop drew (headless: only those a screenshot needed).
    std::uint64_t framesDrawn() const { return m_FramesDrawn; }

private:
    Camera* FindMainCamera();
    void Sort();
    void ClearIfPending(SDL_Renderer* renderer);

    std::vector<SpriteRenderer*> m_Renderers;  // in order of enabling
    std::vector<SpriteRenderer*> m_DrawOrder;
    std::vector<Camera*> m_Cameras;
    Camera* m_MainCamera = nullptr;
    bool m_MainCameraKnown = false;
    std::uint64_t m_MainCameraTags = 0;  // GameObject::tagChanges() when it was found
    std::vector<std::pair<int, RenderPass*>> m_Passes;
    std::vector<std::pair<int, RenderPass*>> m_PassesDrawn;  // this frame's, kept to reuse its memory
    std::uint64_t m_EnableSequence = 0;
    std::size_t m_SpritesDrawn = 0;
    std::uint64_t m_FramesDrawn = 0;
    bool m_ClearPending = false;  // the frame's clear, not yet made
};

}  // namespace pellora
