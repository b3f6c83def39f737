#pragma once
// A picture stretched over the widget's rectangle, or, without a sprite, the rectangle filled with
// the colour.
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/widgets/Graphic.h"

namespace pellora {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    // A backdrop: the picture keeps its rectangle and its edge rows and columns carry on to the
    // screen's edges (see EdgeFill), so any window shape is covered without stretching it.
    bool extendToScreenEdges = false;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void Draw(SDL_Renderer* renderer, const LayoutNode& node) override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("sprite", &Image::sprite);
        d.Field("color", &Image::color);
        d.Field("raycastTarget", &Image::raycastTarget);
        d.Field("extendToScreenEdges", &Image::extendToScreenEdges);
    }
};

}  // namespace pellora
