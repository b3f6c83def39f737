#include "platform/widgets/Image.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/EdgeFill.h"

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
    // A widget turns only by its own rotation (a spinner); layout ignores rotation.
    if (const float angle = transform().localRotation(); angle != 0 && !extendToScreenEdges) {
        sprite->SetDrawMode(texture, c.A8(), nullptr);
        const SDL_FPoint centre{node.pivotPoint.x - dst.x, node.pivotPoint.y - dst.y};
        // Our angles turn counter-clockwise, SDL's clockwise.
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -angle, &centre, SDL_FLIP_NONE);
    } else if (extendToScreenEdges) {
        EdgeFill::Draw(
            renderer, texture, dst,
            SDL_FRect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
            sprite->edgeTileShare(), sprite->opacity(), c.A8());
    } else {
        sprite->SetDrawMode(texture, c.A8(), &dst);
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
}

}  // namespace pellora
