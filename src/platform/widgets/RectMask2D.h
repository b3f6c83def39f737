#pragma once
// Clips the drawing and the pointer tests of its object's children to its rectangle (the
// viewport of a scroll view).
#include "platform/engine/Behaviour.h"

namespace pellora {

class RectMask2D : public Behaviour {};

}  // namespace pellora
