#pragma once
// A box collider: size in metres before the object's scale, centred on the offset.
#include "platform/physics2d/Collider2D.h"

namespace pellora {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return m_Size; }
    void SetSize(Vector2 size);

    template <typename D>
    static void Describe(D& d) {
        Collider2D::Describe(d);
        d.Field("size", &BoxCollider2D::m_Size, WithinMagnitude{kMaxPhysicalSize});
    }

protected:
    void BuildShape(const Placement& placement,
                    const std::function<void(const b2Shape&)>& use) const override;

private:
    Vector2 m_Size{1, 1};
};

}  // namespace pellora
