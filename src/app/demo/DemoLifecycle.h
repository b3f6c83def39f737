#pragma once
// Demo: writes each lifecycle phase of its object to the debug log and counts them for the report.
#include "platform/engine/Behaviour.h"

namespace pellora::demo {

class DemoLifecycle : public Behaviour {
public:
    static inline int awakes = 0, starts = 0, destroys = 0;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace pellora::demo
