#pragma once
// A circle collider: radius in metres before the object's scale (the larger of x and y).
#include "platform/physics2d/Collider2D.h"

namespace pellora {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return m_Radius; }
    void SetRadius(float radius);

    template <typename D>
    static void Describe(D& d) {
        Collider2D::Describe(d);
        d.Field("radius", &CircleCollider2D::m_Radius, WithinMagnitude{kMaxPhysicalSize});
    }

protected:
    void BuildShape(const Placement& placement,
                    const std::function<void(const b2Shape&)>& use) const override;

private:
    float m_Radius = 0.5f;
};

}  // namespace pellora
