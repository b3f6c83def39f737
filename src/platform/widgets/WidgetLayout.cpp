/*
 * Turns anchors and positions in canvas units, y up, into screen rectangles in pixels, y down.
 * ForCanvas makes the root node and Child derives a node from its parent's, so scales and the text
 * size floor multiply on the way down. Resolve climbs from an object to its nearest canvas and
 * then applies Child from the top. Nothing is cached, so a result holds only until something in
 * that chain moves.
 */
#include "platform/widgets/WidgetLayout.h"

#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/SafeArea.h"

namespace pellora {

LayoutNode WidgetLayout::ForCanvas(const Canvas& canvas) {
    float s = canvas.scaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector3 scale = canvas.transform().localScale();
    LayoutNode n;
    n.rect = {0, 0, w, h};
    // The root rectangle stays the whole screen whatever the canvas's local scale. fabs keeps
    // sizes positive under a mirroring scale.
    n.pixelsPerUnit = {s * std::fabs(scale.x), s * std::fabs(scale.y)};
    n.pivotPoint = {w * 0.5f, h * 0.5f};
    // A legible size is one for the eye: more pixels where the screen has more to a point.
    n.minTextPixels = canvas.minimumTextPixels * Screen::pixelsPerPoint();
    return n;
}

namespace {
// The parent's rectangle cut to the safe area (the insets are in pixels, the rectangle's y down).
LayoutNode InSafeArea(const LayoutNode& parent) {
    const Screen::Insets in = Screen::safeAreaInsets();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    LayoutNode n = parent;
    // The insets count from the screen's edges, so a parent already clear of them loses nothing.
    n.rect = parent.rect.Intersect({in.left, in.top, w - in.left - in.right, h - in.top - in.bottom});
    return n;
}
}  // namespace

LayoutNode WidgetLayout::Child(const LayoutNode& outer, const GameObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return outer;
    const SafeArea* safe = child.GetComponent<SafeArea>();
    // The conditional yields a temporary in both cases; the const reference keeps it alive to the
    // end of the function.
    const LayoutNode& parent = safe && safe->enabled() ? InSafeArea(outer) : outer;
    const Vector2 ppu = parent.pixelsPerUnit;
    // A parent scaled to zero gets size 0 here instead of a division by zero.
    const Vector2 parentSize{ppu.x > 0 ? parent.rect.w / ppu.x : 0, ppu.y > 0 ? parent.rect.h / ppu.y : 0};
    const Vector2 size = rt->SizeIn(parentSize);
    const Vector3 local = child.transform().localPosition();
    const Vector3 scale = child.transform().localScale();
    // In parent units from the parent's bottom-left corner, y up.
    float refX = parentSize.x * (rt->anchorMin.x + (rt->anchorMax.x - rt->anchorMin.x) * rt->pivot.x);
    float refY = parentSize.y * (rt->anchorMin.y + (rt->anchorMax.y - rt->anchorMin.y) * rt->pivot.y);
    float pivotX = refX + local.x, pivotY = refY + local.y;
    LayoutNode n;
    // With a parent 100 pixels high at y 0 and 2 pixels per unit, a centred anchor and local y 10
    // give pivotY 25 + 10 = 35, so the screen y is 100 - 70 = 30.
    n.pivotPoint = {parent.rect.x + pivotX * ppu.x, parent.rect.y + parent.rect.h - pivotY * ppu.y};
    n.pixelsPerUnit = {ppu.x * std::fabs(scale.x), ppu.y * std::fabs(scale.y)};
    float w = std::max(0.0f, size.x) * n.pixelsPerUnit.x, h = std::max(0.0f, size.y) * n.pixelsPerUnit.y;
    // The pivot's y counts from the bottom but rect.y is the top edge, hence 1 - pivot.y: a pivot
    // y of 1 puts the top edge on the pivot point.
    n.rect = {n.pivotPoint.x - rt->pivot.x * w, n.pivotPoint.y - (1 - rt->pivot.y) * h, w, h};
    n.minTextPixels = parent.minTextPixels * std::fabs(scale.y);
    return n;
}

// Returns false and leaves `out` untouched when neither the object nor a parent has a Canvas.
bool WidgetLayout::Resolve(const GameObject& object, LayoutNode& out) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (const Canvas* canvas = go.GetComponent<Canvas>()) {
            LayoutNode n = ForCanvas(*canvas);
            // The chain was gathered from the object upwards, so it is walked backwards to have
            // each parent's node ready before its child's.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) n = Child(n, **it);
            out = n;
            return true;
        }
        chain.push_back(&go);
    }
    return false;
}

}  // namespace pellora
