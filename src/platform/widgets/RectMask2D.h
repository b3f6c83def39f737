#pragma once
// Clips the drawing and the pointer tests of its object's children to its rectangle (the
// viewport of a scroll view). softness (canvas units): a graphic whose centre comes nearer than
// that to an edge of the rectangle fades out towards it, so what the clip cuts is already faint.
// clipPointer false clips the drawing alone: a transparent drag area wider than the rectangle then
// still catches the pointer.
#include "platform/engine/Behaviour.h"

namespace pellora {

class RectMask2D : public Behaviour {
public:
    float softness = 0;
    bool clipPointer = true;

    template <typename D>
    static void Describe(D& d) {
        d.Field("softness", &RectMask2D::softness);
        d.Field("clipPointer", &RectMask2D::clipPointer);
    }
};

}  // namespace pellora
