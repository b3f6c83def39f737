#pragma once
// The layout of a widget inside its parent's rectangle, in canvas units (the canvas's reference
// resolution). The anchors (0..1 of the parent) give a box in the parent; the widget's size is that
// box's size plus sizeDelta (so with both anchors equal, sizeDelta is simply the size). The pivot
// (0..1 of the widget) sits at the anchor box's point of the same proportions, moved by the object's
// local position. Local scale scales the widget and its children about the pivot; rotation moves
// nothing (an image turns by its own rotation about its pivot, as a spinner does). Children draw
// after their parent, in child order.
// An object inside a canvas without a RectTransform fills its parent's rectangle.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/widgets/ScreenRect.h"

namespace pellora {

class RectTransform : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    // Size in canvas units, given its parent's size.
    Vector2 SizeIn(Vector2 parentSize) const {
        return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
    }
    // With both anchors equal, the size is sizeDelta.
    void SetSize(Vector2 size) { sizeDelta = size; }
    // Where the object is on screen now (computed through its parents up to the canvas).
    ScreenRect screenRect() const;

    template <typename D>
    static void Describe(D& d) {
        d.Field("anchorMin", &RectTransform::anchorMin);
        d.Field("anchorMax", &RectTransform::anchorMax);
        d.Field("pivot", &RectTransform::pivot);
        d.Field("sizeDelta", &RectTransform::sizeDelta);
    }
};

}  // namespace pellora
