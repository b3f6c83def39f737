#pragma once
// A scroll view: the content node moves inside the viewport (this object's rectangle, or
// `viewport`) as the pointer drags it. Past the ends it stretches elastically and springs back
// after release; a release while moving keeps it gliding (inertia), slowing down by
// decelerationRate per second. At rest the content covers the viewport as far as it can: for a
// content wider than the viewport, with pivots on the left, its x lies between 0 and
// -(content width - viewport width). Positions are the content's local position; time is
// unscaled. Hiding the view keeps the content where it is and stops any motion.
// A drag starts on any graphic of this object or below it (the content's too), so a transparent
// child wider than the viewport widens the area that drags without changing the range.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/widgets/PointerEventData.h"
#include "platform/widgets/RectTransform.h"

namespace pellora {

class ScrollRect : public Behaviour, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // empty: this object
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Vector2 velocity() const { return m_Velocity; }
    void StopMovement() { m_Velocity = {}; }
    bool dragging() const { return m_Dragging; }
    // How far (in content-parent units) the content would have to move to be back in range.
    Vector2 OutOfRangeOffset() const;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("content", &ScrollRect::content);
        d.Field("viewport", &ScrollRect::viewport);
        d.Field("horizontal", &ScrollRect::horizontal);
        d.Field("vertical", &ScrollRect::vertical);
        d.Field("movementType", &ScrollRect::movementType);
        d.Field("elasticity", &ScrollRect::elasticity);
        d.Field("inertia", &ScrollRect::inertia);
        d.Field("decelerationRate", &ScrollRect::decelerationRate);
    }

private:
    // Offset for the content moved by delta (content-parent units); viewSize in the same units.
    Vector2 CalculateOffset(Vector2 delta, Vector2* viewSize = nullptr) const;
    void SetContentPosition(Vector2 p);
    Vector2 ContentPosition() const;
    Vector2 PixelsPerParentUnit() const;

    Vector2 m_Velocity;
    bool m_Dragging = false;
    Vector2 m_PointerStart;
    Vector2 m_ContentStart;
    Vector2 m_PrevPosition;
};

}  // namespace pellora
