#pragma once
// The button click of the main scene: every panel's button handler broadcasts PlayClikAudio, and
// the main menu's music switch (IsMusicOn) mutes or unmutes the source.
#include <memory>

#include "core/ManagerVars.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

namespace pellora {

class ClickAudio : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // Clicks requested since the program started (the interface report counts them).
    static std::uint64_t RequestCount() { return s_Requests; }

private:
    void PlayAudio();
    void IsMusicOn(bool value);

    Handle<AudioSource> m_AudioSource;
    std::shared_ptr<const ManagerVars> vars;
    static inline std::uint64_t s_Requests = 0;
};

}  // namespace pellora
