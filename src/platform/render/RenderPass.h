#pragma once
// Something drawn over the world each frame (the interface canvas, the debug overlay). Passes draw
// in increasing order after the sprites.
#include <SDL.h>

namespace pellora {

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void Render(SDL_Renderer* renderer) = 0;
    // A frame nobody sees (headless, no screenshot due): the pass runs whatever per-frame logic its
    // drawing carries (the overlay's buttons), without drawing where it can. By default it draws.
    virtual void RenderUnseen(SDL_Renderer* renderer) { Render(renderer); }
};

// Draw orders of the engine's own passes.
namespace RenderPassOrder {
inline constexpr int Canvas = 100;
inline constexpr int Overlay = 200;
}  // namespace RenderPassOrder

}  // namespace pellora
