#include "platform/widgets/Image.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Image)

void Image::Draw(SDL_Renderer* renderer, const LayoutNode& node) {
    Color c = drawColor();
    if (c.a <= 0 || node.rect.Empty()) return;
    SDL_FRect dst{node.rect.x, node.rect.y, node.rect.w, node.rect.h};
    if (!sprite) {
        SDL_SetRenderDrawColor(renderer, c.R8(), c.G8(), c.B8(), c.A8());
        SDL_RenderFillRectF(renderer, &dst);
        return;
    }
    // Pixels as many as the rectangle covers (made when the picture is first drawn).
    SDL_Texture* texture = sprite->Texture(
        std::max(dst.w / static_cast<float>(sprite->width()), dst.h / static_cast<float>(sprite->height())));
    if (!texture) return;
    SDL_SetTextureColorMod(texture, c.R8(), c.G8(), c.B8());
    SDL_SetTextureAlphaMod(texture, c.A8());
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);
}

}  // namespace pellora
