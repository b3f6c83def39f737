#pragma once
// Demo: the hopper jumps from step to step like the player does: a tween of x over 0.2 s and one
// of y to 0.8 above the step over 0.15 s, side by side, then a drop onto the step. It hops on a tap
// and every `interval` seconds; after the last step it starts again from the first.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace pellora::demo {

class DemoHopper : public Behaviour {
public:
    std::vector<Handle<GameObject>> steps;
    float interval = 1;
    float standHeight = 0.15f;  // the hopper's feet above a step's centre
    static inline int hops = 0;

    void Start() override;
    void Update() override;
    template <typename D>
    static void Describe(D& d) {
        d.Field("steps", &DemoHopper::steps);
        d.Field("interval", &DemoHopper::interval);
        d.Field("standHeight", &DemoHopper::standHeight);
    }

private:
    void Hop();
    int m_At = 0;
    bool m_Hopping = false;
    float m_Wait = 0;
};

}  // namespace pellora::demo
