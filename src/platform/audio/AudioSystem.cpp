/*
 * Owns the backend that sources play through, choosing it on construction and passing it unscaled
 * time each frame. The mixer needs both device audio enabled and a run that is not headless.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace pellora {

namespace {
const bool kAudioSystemRegistered =
    Engine::RegisterSystemFactory(30, [] { return std::make_unique<AudioSystem>(); });
bool g_DeviceAudio = false;
}  // namespace

void AudioSystem::SetDeviceAudioEnabled(bool enabled) {
    g_DeviceAudio = enabled;
}
bool AudioSystem::deviceAudioEnabled() {
    return g_DeviceAudio;
}

AudioSystem::AudioSystem() {
    if (g_DeviceAudio && !Application::headless()) {
        m_Backend = MakeMixerAudioBackend();
        m_Silent = !m_Backend;
    }
    if (!m_Backend) m_Backend = MakeSilentAudioBackend();
    // The clock is set before any sound starts: from 0, a one-second silent voice begun at time 10
    // would end at 1 and be over by the next update.
    m_Backend->Update(Time::unscaledTime());
}

AudioSystem& AudioSystem::Current() {
    auto* system = Engine::Current().GetSystem<AudioSystem>();
    if (!system) throw NullReferenceError("the engine has no audio");
    return *system;
}

void AudioSystem::OnFrameBegin() {
    m_Backend->Update(Time::unscaledTime());
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend, bool silent) {
    m_Backend = std::move(backend);
    m_Silent = silent;
    m_Backend->Update(Time::unscaledTime());
}

}  // namespace pellora
