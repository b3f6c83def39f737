#pragma once
// Demo: reloads the scene once after `delay` seconds; the object survives scene loads, so it
// reports how many loads it has seen. Adds the "demo" section of the run report.
#include "platform/engine/Behaviour.h"

namespace pellora::demo {

class DemoReloader : public Behaviour {
public:
    float delay = 1.0f;
    void Awake() override;
    void Start() override;
    template <typename D>
    static void Describe(D& d) {
        d.Field("delay", &DemoReloader::delay);
    }

private:
    Routine ReloadLater();
    static inline bool s_Reloaded = false;
};

}  // namespace pellora::demo
