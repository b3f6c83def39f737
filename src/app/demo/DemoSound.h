#pragma once
// Demo: plays `clip` once on its object's sound source after `delay` seconds, then every
// `interval` seconds (0: once only).
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

namespace pellora::demo {

class DemoSound : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float delay = 0.5f;
    float interval = 0;
    static inline int plays = 0;

    void Start() override;
    template <typename D>
    static void Describe(D& d) {
        d.Field("clip", &DemoSound::clip);
        d.Field("delay", &DemoSound::delay);
        d.Field("interval", &DemoSound::interval);
    }

private:
    Routine PlayLater();
};

}  // namespace pellora::demo
