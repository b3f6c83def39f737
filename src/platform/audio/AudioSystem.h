#pragma once
// The engine's sound: picks the backend when the engine starts (the SDL_mixer device when device
// audio is switched on, which the desktop program does; the silent backend otherwise, so headless
// runs and tests time sounds without a device) and moves its clock at the start of every frame.
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/EngineSystem.h"

namespace pellora {

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    static AudioSystem& Current();

    // For engines made after the call.
    static void SetDeviceAudioEnabled(bool enabled);
    static bool deviceAudioEnabled();

    void OnFrameBegin() override;
    AudioBackend& backend() { return *m_Backend; }
    bool silent() const { return m_Silent; }
    // Replaces the backend (tests); voices of the old one are forgotten.
    void SetBackend(std::unique_ptr<AudioBackend> backend, bool silent);

private:
    std::unique_ptr<AudioBackend> m_Backend;
    bool m_Silent = true;
};

}  // namespace pellora
