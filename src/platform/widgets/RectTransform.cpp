/*
 * Registers the component and works out its screen rectangle afresh per call.
 */
#include "platform/widgets/RectTransform.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/WidgetLayout.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(RectTransform)

ScreenRect RectTransform::screenRect() const {
    LayoutNode n;
    // A failed resolve gives an empty rectangle.
    return WidgetLayout::Resolve(gameObject(), n) ? n.rect : ScreenRect{};
}

}  // namespace pellora
