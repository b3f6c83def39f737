/*
 * Keeps one value between 0 and 1, moved by the pointer or in steps. Both routes end in SetValue,
 * which clamps, places the fill and knob, and only then runs the listeners, so they find the
 * widgets already moved.
 */
#include "platform/widgets/Slider.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/widgets/WidgetLayout.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Slider)

void Slider::SetValue(float value) {
    value = Mathf::Clamp01(value);
    if (value == m_Value) return;
    m_Value = value;
    Place();
    onValueChanged.Invoke(m_Value);
}

void Slider::Nudge(int direction) {
    // Whole steps, so a value dragged in between comes back to the grid.
    const float steps = std::round(m_Value / step) + static_cast<float>(direction);
    // With step 0.1, 0.34 nudged up becomes round(3.4) + 1 = 4 steps, so 0.4.
    SetValue(steps * step);
}

void Slider::FollowPointer(const PointerEventData& e) {
    LayoutNode node;
    if (!WidgetLayout::Resolve(gameObject(), node) || node.rect.w <= 0) return;
    // Only x is read, which runs the same way in the pointer's bottom-left and the rectangle's
    // top-left coordinates.
    SetValue((e.position.x - node.rect.x) / node.rect.w);
}

void Slider::Place() {
    if (RectTransform* f = fill.Get()) f->anchorMax.x = m_Value;
    if (RectTransform* k = knob.Get()) k->anchorMin.x = k->anchorMax.x = m_Value;
}

}  // namespace pellora
