#pragma once
// An orthographic 2D camera. It shows orthographicSize world units above and below its position
// (the width follows the screen's aspect) and clears the screen with its background colour. It
// follows the transform it sits on; its rotation is not used. minimumHalfWidth: in a window
// narrower than that many world units either side of the centre, the view grows taller instead,
// so what lies to the sides stays in view (0: the height alone decides).
// Screen points are in pixels with the origin at the bottom left, y up (as pointer positions are).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace pellora {

class Camera : public Behaviour {
public:
    float orthographicSize = 5;
    float minimumHalfWidth = 0;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The camera that draws the world: the first enabled one tagged "MainCamera", else the first
    // enabled one. Null when there is none.
    static Camera* main();

    // Screen pixels per world unit at the current screen size.
    float pixelsPerUnit() const;
    // z of the result: world z minus the camera's z (distance in front of the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z of the result: the camera's z plus the given z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("orthographicSize", &Camera::orthographicSize);
        d.Field("minimumHalfWidth", &Camera::minimumHalfWidth);
        d.Field("backgroundColor", &Camera::backgroundColor);
    }
};

}  // namespace pellora
