#pragma once
// What the event system tells a widget about the pointer, and the interface of widgets that answer.
#include "platform/engine/Math.h"

namespace pellora {

struct PointerEventData {
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 pressPosition;  // where the press began
};

// Implemented by widgets that take presses (buttons) or drags (scroll views). The event system
// finds the handler on the widget hit or the nearest of its parents.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace pellora
