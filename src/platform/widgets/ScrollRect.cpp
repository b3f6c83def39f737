/*
 * Moves a content widget under a viewport by changing its local position. A drag places the
 * content from where pointer and content stood at its start, while LateUpdate measures the speed;
 * after release, LateUpdate lets it coast or springs it back. Both paths use CalculateOffset, the
 * shift that would bring the content back into range.
 */
#include "platform/widgets/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/SmoothDamp.h"
#include "platform/widgets/WidgetLayout.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(ScrollRect)

namespace {
// Maps an overshoot to a damped one that keeps its sign and stays below viewSize: 100 past the end
// of a 200 view gives (1 - 1/1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Closer than this to the end of the range counts as there; the spring would otherwise only
// approach it.
constexpr float kSnap = 0.01f;
}  // namespace

// Local positions count in the parent's units, so its scale converts pixels. The fallback of 1
// keeps callers from dividing by zero.
Vector2 ScrollRect::PixelsPerParentUnit() const {
    LayoutNode parent;
    const RectTransform* c = content.Get();
    if (!c || !c->transform().parent() || !WidgetLayout::Resolve(c->transform().parent()->gameObject(), parent)) return {1, 1};
    return {parent.pixelsPerUnit.x > 0 ? parent.pixelsPerUnit.x : 1, parent.pixelsPerUnit.y > 0 ? parent.pixelsPerUnit.y : 1};
}

Vector2 ScrollRect::ContentPosition() const { return content->transform().localPosition().xy(); }

// Needs content to be set. A locked axis keeps its current value, and an unchanged position is not
// written.
void ScrollRect::SetContentPosition(Vector2 p) {
    Transform& t = content->transform();
    Vector3 cur = t.localPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p.x != cur.x || p.y != cur.y) t.SetLocalPosition({p.x, p.y, cur.z});
}

// Tests the content as if already moved by delta. Zero means in range; viewSize is written only
// when both layouts resolve.
Vector2 ScrollRect::CalculateOffset(Vector2 delta, Vector2* viewSize) const {
    Vector2 offset;
    const RectTransform* c = content.Get();
    if (!c || movementType == MovementType::Unrestricted) return offset;
    const GameObject& viewObject = viewport ? viewport->gameObject() : gameObject();
    LayoutNode view, node;
    if (!WidgetLayout::Resolve(viewObject, view) || !WidgetLayout::Resolve(c->gameObject(), node)) return offset;
    Vector2 ppu = PixelsPerParentUnit();
    // In content-parent units, x right and y up.
    float vMinX = view.rect.x / ppu.x, vMaxX = (view.rect.x + view.rect.w) / ppu.x;
    // Screen y runs down, so negating it swaps the edges: the rectangle's bottom becomes the
    // minimum.
    float vMinY = -(view.rect.y + view.rect.h) / ppu.y, vMaxY = -view.rect.y / ppu.y;
    float cMinX = node.rect.x / ppu.x + delta.x, cMaxX = (node.rect.x + node.rect.w) / ppu.x + delta.x;
    float cMinY = -(node.rect.y + node.rect.h) / ppu.y + delta.y, cMaxY = -node.rect.y / ppu.y + delta.y;
    if (viewSize) *viewSize = {vMaxX - vMinX, vMaxY - vMinY};
    auto axis = [](float vMin, float vMax, float cMin, float cMax, float pivot) {
        // A content smaller than the view is treated as filling it around its pivot.
        float diff = (vMax - vMin) - (cMax - cMin);
        // With a view of 0..100 and content at 20..80, pivot 0 widens it to 20..120 and returns
        // -20, aligning the low edges; pivot 1 gives -20..80 and returns 20.
        if (diff > 0) {
            cMin -= diff * pivot;
            cMax += diff * (1 - pivot);
        }
        if (cMin > vMin) return vMin - cMin;
        if (cMax < vMax) return vMax - cMax;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(vMinX, vMaxX, cMinX, cMaxX, c->pivot.x);
    if (vertical) offset.y = axis(vMinY, vMaxY, cMinY, cMaxY, c->pivot.y);
    return offset;
}

Vector2 ScrollRect::OutOfRangeOffset() const { return CalculateOffset({}); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    m_Velocity = {};
    m_Dragging = true;
    m_PointerStart = e.position;
    m_ContentStart = ContentPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!m_Dragging || !content || !isActiveAndEnabled()) return;
    Vector2 ppu = PixelsPerParentUnit();
    Vector2 pointerDelta{(e.position.x - m_PointerStart.x) / ppu.x, (e.position.y - m_PointerStart.y) / ppu.y};
    // Counted from the drag's start, so the rubber damping of earlier events does not accumulate.
    Vector2 position = m_ContentStart + pointerDelta;
    Vector2 viewSize;
    Vector2 offset = CalculateOffset(position - ContentPosition(), &viewSize);
    position = position + offset;
    // The offset has put the content at its limit; subtracting the damped offset, which has the
    // same sign, lets it out again partway.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { m_Dragging = false; }

void ScrollRect::OnDisable() {
    m_Dragging = false;
    m_Velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    Vector2 position = ContentPosition();
    if (!m_Dragging && (offset != Vector2{} || m_Velocity != Vector2{})) {
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&m_Velocity.x, &m_Velocity.y};
        const float off[2] = {offset.x, offset.y};
        const bool enabled[2] = {horizontal, vertical};
        for (int axis = 0; axis < 2; ++axis) {
            if (!enabled[axis]) {
                *vel[axis] = 0;
                continue;
            }
            // The spring goes before inertia, and SmoothDamp carries on from the release speed.
            if (movementType == MovementType::Elastic && off[axis] != 0) {
                float speed = *vel[axis];
                float target = *pos[axis] + off[axis];
                *pos[axis] = std::fabs(off[axis]) < kSnap ? target : Mathf::SmoothDamp(*pos[axis], target, speed, elasticity, dt);
                if (std::fabs(speed) < 1 || *pos[axis] == target) speed = 0;
                *vel[axis] = speed;
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                // The rate is the share of speed left after one second, whatever the frame rate:
                // 0.25 leaves half after 0.5 s. The cut-off ends the endless decay.
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                *pos[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - ContentPosition());
        SetContentPosition(position);
    }
    if (m_Dragging && inertia) {
        Vector2 now = ContentPosition();
        Vector2 newVelocity = (now - m_PrevPosition) * (1 / dt);
        // Blends over several frames to smooth jerky pointer movement: a 0.02 s frame takes a
        // fifth of the new speed, 0.1 s or more all of it.
        float t = std::min(1.0f, dt * 10);
        m_Velocity = m_Velocity + (newVelocity - m_Velocity) * t;
    }
    // Recorded outside drags too, so a drag's first speed covers one frame's movement only.
    m_PrevPosition = ContentPosition();
}

}  // namespace pellora
