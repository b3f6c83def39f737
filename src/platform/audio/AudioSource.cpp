/*
 * Turns a source's settings into backend calls. Playing sounds are held as voice ids, 0 meaning
 * none, and a change of volume, mute or group recomputes the level and pushes it to each voice
 * held. The backend is looked up on every call, so without an engine or audio system the settings
 * are kept and nothing sounds. A shared list of live sources lets a group's volume reach them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(AudioSource)

namespace {
AudioBackend* Backend() {
    Engine* engine = Engine::TryCurrent();
    auto* system = engine ? engine->GetSystem<AudioSystem>() : nullptr;
    return system ? &system->backend() : nullptr;
}

// The sources alive now, so a group's volume reaches each of them, and the groups' volumes.
std::vector<AudioSource*>& LiveSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
// Indexed by AudioGroup's value (Effects 0, Music 1), so another group needs another element here.
float g_GroupVolume[2] = {1, 1};
}  // namespace

AudioSource::AudioSource() {
    LiveSources().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(LiveSources(), this);
}

void AudioSource::SetGroup(AudioGroup group) {
    m_Group = group;
    ApplyVolume();
}

void AudioSource::SetGroupVolume(AudioGroup group, float volume) {
    g_GroupVolume[static_cast<int>(group)] = Mathf::Clamp01(volume);
    for (AudioSource* source : LiveSources())
        if (source->m_Group == group) source->ApplyVolume();
}

float AudioSource::GroupVolume(AudioGroup group) {
    return g_GroupVolume[static_cast<int>(group)];
}

// The object PlayClipAtPoint makes: it goes once its source is quiet.
class OneShotAudio : public Behaviour {
public:
    void Update() override {
        auto* source = gameObject().GetComponent<AudioSource>();
        // Without a backend isPlaying() is false, so the object goes at its first update instead
        // of staying for ever.
        if (!source || !source->isPlaying()) Destroy(&gameObject());
    }
};
PELLORA_REGISTER_COMPONENT(OneShotAudio)

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_Clip) return;
    if (m_Main)
        if (AudioBackend* b = Backend()) b->Stop(m_Main);
    m_Main = 0;
    m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_Volume = Mathf::Clamp01(volume);
    // Mute is set to what it already was, just to push the new volume to the voices.
    SetMute(m_Mute);
}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (m_Main) b->SetVolume(m_Main, Effective(1));
    // Each one-shot keeps its own scale: volume 0.5, scale 0.5 and group volume 0.8 give 0.2. The
    // clamp comes before the group, so volume 1, scale 2 and group 0.5 give 0.5.
    for (const Voice& v : m_OneShots) b->SetVolume(v.id, Effective(v.scale));
}

void AudioSource::Play() {
    AudioBackend* b = Backend();
    if (!b || !m_Clip) return;
    // The old voice must stop before its id is overwritten; a loop would otherwise sound on with
    // nothing left to stop it.
    if (m_Main) b->Stop(m_Main);
    m_Main = b->Play(*m_Clip, Effective(1), m_Loop);
}

void AudioSource::Stop() {
    AudioBackend* b = Backend();
    if (b) {
        if (m_Main) b->Stop(m_Main);
        for (const Voice& v : m_OneShots) b->Stop(v.id);
    }
    m_Main = 0;
    m_OneShots.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    AudioBackend* b = Backend();
    if (!b || !clip) return;
    // Finished voices are dropped here, so a source that fires many one-shots does not gather dead
    // ids.
    Prune();
    if (int id = b->Play(*clip, Effective(volumeScale), false)) m_OneShots.push_back({id, volumeScale});
}

// Const because isPlaying() calls it; the list is mutable for that.
void AudioSource::Prune() const {
    AudioBackend* b = Backend();
    if (!b) {
        m_OneShots.clear();
        return;
    }
    std::erase_if(m_OneShots, [b](const Voice& v) { return !b->IsPlaying(v.id); });
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = Backend();
    if (!b) return false;
    if (m_Main && b->IsPlaying(m_Main)) return true;
    Prune();
    return !m_OneShots.empty();
}

void AudioSource::OnEnable() {
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetVolume(volume);
    source->SetClip(clip);
    source->Play();
    // Added after Play(), since its update destroys the object as soon as the source is quiet.
    go->AddComponent<OneShotAudio>();
}

}  // namespace pellora
