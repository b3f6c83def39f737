#pragma once
// Something a canvas draws in a widget's rectangle: an image or a text label. Its colour (with
// opacity) multiplies what it draws; a button's tint multiplies on top without changing the colour.
// raycastTarget: whether it catches the pointer (and so counts as "over the interface").
#include <SDL.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/widgets/WidgetLayout.h"

namespace pellora {

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetColor(Color c) { color = c; }
    // The colour drawn: colour times tint.
    Color drawColor() const {
        return {color.r * m_Tint.r, color.g * m_Tint.g, color.b * m_Tint.b, color.a * m_Tint.a};
    }
    void SetTint(Color tint) { m_Tint = tint; }
    Color tint() const { return m_Tint; }

    virtual void Draw(SDL_Renderer* renderer, const LayoutNode& node) = 0;

private:
    Color m_Tint = Color::White();
};

}  // namespace pellora
