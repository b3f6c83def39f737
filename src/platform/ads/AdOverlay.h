#pragma once
// Draws what the simulated phone puts over the game, after the scene and its overlays: the
// stand-in ad (full screen, with a close button in the top-right corner) and the toasts on screen
// (a dark box near the bottom). The ad takes every press (see InputCapture): one on the close
// button closes it, one elsewhere on it is a click on the ad. The close button has the focus ring:
// Escape, Enter, Space and a controller's A or B close the ad too. Nothing is drawn without a
// window.
#include <SDL.h>

#include "platform/engine/EngineSystem.h"
#include "platform/render/RenderPass.h"

namespace pellora {

class AdOverlay : public EngineSystem, public RenderPass {
public:
    static constexpr int kSystemOrder = 1300;
    static constexpr int kPassOrder = 300;  // over the canvas and the debug overlay

    AdOverlay();
    void OnFrameBegin() override;
    void Render(SDL_Renderer* renderer) override;

    // The close button in pixels, origin at the top left, for a screen of that size (inside the
    // screen's safe area).
    static SDL_Rect CloseButton(int width, int height);
};

}  // namespace pellora
