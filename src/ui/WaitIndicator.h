#pragma once
// The wait indicator: shown while a service request is under way ("UI_ShowOrHideWait" with 1),
// hidden when it ends (0). It hides its own object and turns its spinner while shown; it stops
// observing when its object is destroyed.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace pellora {

class Object;

class WaitIndicator : public Behaviour {
public:
    Handle<GameObject> spinner;  // optional: turns while shown
    float degreesPerSecond = -270;

    template <typename D>
    static void Describe(D& d) {
        d.Field("spinner", &WaitIndicator::spinner);
        d.Field("degreesPerSecond", &WaitIndicator::degreesPerSecond);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsShowing() const;

private:
    void OnShowOrHideWait(Object* payload);
};

}  // namespace pellora
