#pragma once
// A horizontal slider: a value 0..1 set by pressing or dragging along this object's rectangle (the
// track). The fill's right anchor and the knob's horizontal anchors follow the value, so both move
// with it at any size. onValueChanged runs with the new value whenever it changes, whether by the
// pointer or by SetValue; `step` is what Nudge moves (the keys and the D-pad of the panel holding it).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/PointerEventData.h"
#include "platform/widgets/RectTransform.h"

namespace pellora {

class Slider : public Behaviour, public PointerHandler {
public:
    Handle<RectTransform> fill;
    Handle<RectTransform> knob;
    float step = 0.1f;
    DelegateChain<void(float)> onValueChanged;

    float value() const { return m_Value; }
    // Clamped to 0..1; listeners run only when the value changes.
    void SetValue(float value);
    // One step up (+1) or down (-1).
    void Nudge(int direction);

    void Start() override { Place(); }

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override { FollowPointer(e); }
    void OnDrag(const PointerEventData& e) override { FollowPointer(e); }

    template <typename D>
    static void Describe(D& d) {
        d.Field("fill", &Slider::fill);
        d.Field("knob", &Slider::knob);
        d.Field("step", &Slider::step);
        d.Field("value", &Slider::m_Value);
    }

private:
    void FollowPointer(const PointerEventData& e);
    void Place();
    float m_Value = 1;
};

}  // namespace pellora
