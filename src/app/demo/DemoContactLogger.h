#pragma once
// Demo: logs each contact its object's colliders start, with the other collider's object and tag.
#include "platform/engine/Behaviour.h"
#include "platform/physics2d/ContactListener.h"

namespace pellora::demo {

class DemoContactLogger : public Behaviour, public ContactListener {
public:
    static inline int contacts = 0;
    void OnCollisionEnter2D(Collider2D& other) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace pellora::demo
