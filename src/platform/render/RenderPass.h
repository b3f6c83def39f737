#pragma once
// Something drawn over the world each frame (the interface canvas, the debug overlay). Passes draw
// in increasing order after the sprites.
#include <SDL.h>

namespace pellora {

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void Render(SDL_Renderer* renderer) = 0;
};

// Draw orders of the engine's own passes.
namespace RenderPassOrder {
inline constexpr int Canvas = 100;
inline constexpr int Overlay = 200;
}  // namespace RenderPassOrder

}  // namespace pellora
