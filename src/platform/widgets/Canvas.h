#pragma once
// The root of a screen-space interface, drawn over the world. Its rectangle is the whole screen;
// canvas units are scaled from the reference resolution (1080x1920) to the screen. By default
// (Expand) the scale is the smaller of the width and height ratios, so the whole reference area
// fits any window shape and the canvas grows on the other side; MatchWidthOrHeight blends the two
// ratios by matchWidthOrHeight (0 width, 1 height) as a geometric mean.
// Canvases draw in increasing sortingOrder; within one, later objects draw on top.
// minimumTextPixels: no label under the canvas is drawn smaller than this many pixels, so texts
// stay legible where the scale is small (a landscape or small window).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace pellora {

class Canvas : public Behaviour {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    float minimumTextPixels = 0;

    // Screen pixels per canvas unit at the current screen size.
    float scaleFactor() const;

    void OnEnable() override;
    void OnDisable() override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("referenceResolution", &Canvas::referenceResolution);
        d.Field("screenMatchMode", &Canvas::screenMatchMode);
        d.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        d.Field("sortingOrder", &Canvas::sortingOrder);
        d.Field("minimumTextPixels", &Canvas::minimumTextPixels);
    }
};

}  // namespace pellora
