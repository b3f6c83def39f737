#pragma once
// Demo: a timed routine that ticks every `interval` seconds of game time.
#include "platform/engine/Behaviour.h"

namespace pellora::demo {

class DemoTicker : public Behaviour {
public:
    float interval = 0.5f;
    static inline int ticks = 0;
    void Start() override;
    template <typename D>
    static void Describe(D& d) {
        d.Field("interval", &DemoTicker::interval);
    }

private:
    Routine Tick();
};

}  // namespace pellora::demo
