#pragma once
// Where widgets lie on the screen: the canvas is the whole screen, each child is placed inside its
// parent's rectangle by its RectTransform. Used by drawing, pointer tests and the scroll view.
#include "platform/engine/Math.h"
#include "platform/widgets/ScreenRect.h"

namespace pellora {

class Canvas;
class GameObject;

struct LayoutNode {
    ScreenRect rect;              // top-left origin pixels
    Vector2 pixelsPerUnit{1, 1};  // screen pixels per local unit (canvas scale times local scales)
    Vector2 pivotPoint;           // the pivot on screen (top-left origin)
    float minTextPixels = 0;      // the canvas's smallest text size, times the local scales
};

class WidgetLayout {
public:
    static LayoutNode ForCanvas(const Canvas& canvas);
    // A child placed inside its parent's node.
    static LayoutNode Child(const LayoutNode& parent, const GameObject& child);
    // The node of any object under a canvas, walking up to it; false when there is no canvas above.
    static bool Resolve(const GameObject& object, LayoutNode& out);
};

}  // namespace pellora
