#pragma once
// Demo: casts a ray straight down from its object every frame against `layers` (layer names) and
// logs whenever the collider it finds changes.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

namespace pellora::demo {

class DemoRayProbe : public Behaviour {
public:
    float distance = 5;
    std::vector<std::string> layers{"Platform"};
    static inline int hits = 0;

    void Update() override;
    template <typename D>
    static void Describe(D& d) {
        d.Field("distance", &DemoRayProbe::distance);
        d.Field("layers", &DemoRayProbe::layers);
    }

private:
    Handle<GameObject> m_LastHit;
};

}  // namespace pellora::demo
