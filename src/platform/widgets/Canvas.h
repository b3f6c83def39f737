#pragma once
// The root of a screen-space interface, drawn over the world. Its rectangle is the whole screen;
// canvas units are scaled from the reference resolution (1080x1920) to the screen, blending the
// width and height ratios by matchWidthOrHeight (0 width, 1 height) as a geometric mean.
// Canvases draw in increasing sortingOrder; within one, later objects draw on top.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace pellora {

class Canvas : public Behaviour {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit at the current screen size.
    float scaleFactor() const;

    void OnEnable() override;
    void OnDisable() override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("referenceResolution", &Canvas::referenceResolution);
        d.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        d.Field("sortingOrder", &Canvas::sortingOrder);
    }
};

}  // namespace pellora
