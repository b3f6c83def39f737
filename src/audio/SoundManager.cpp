/*
 * Plays music on one looping source and effects on a growing pool, with a further source for a
 * looping effect. A request first checks its switch, then loads the clip by name through
 * ResManager, then hands it to a source. The switches are read from the preferences in Awake and
 * written back by their setters, and turning one off also stops the music or the looping effect.
 */
#include "audio/SoundManager.h"

#include "audio/ResManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(SoundManager)

namespace {
constexpr float kMusicVolume = 0.75f;

// A clip's own name is its resource name ("Audio/login"); the music check compares the bare name.
std::string BareName(const std::string& resourceName) {
    auto slash = resourceName.rfind('/');
    return slash == std::string::npos ? resourceName : resourceName.substr(slash + 1);
}
}  // namespace

// Runs inside the first Instance() call. The two sources made here are used by the other methods
// without a check, so they must exist before any of those run.
void SoundManager::Awake() {
    sound = PlayerPrefs::GetBool(kSoundKey, true);
    music = PlayerPrefs::GetBool(kMusicKey, true);
    soundAudioSourcePool.clear();
    AudioSource* bgm = gameObject().AddComponent<AudioSource>();
    bgm->SetPlayOnAwake(false);
    bgm->SetLoop(true);
    bgm->SetVolume(kMusicVolume);
    bgm->SetGroup(AudioGroup::Music);
    musicAudioCSource = bgm;
    AudioSource* effect = gameObject().AddComponent<AudioSource>();
    effect->SetPlayOnAwake(false);
    effect->SetLoop(false);
    effect->SetVolume(1);
    effectAudioSource = effect;
}

void SoundManager::SetSound(bool value) {
    sound = value;
    PlayerPrefs::SetBool(kSoundKey, value);
    if (!value) StopLoopAudio();
}

void SoundManager::SetMusic(bool value) {
    music = value;
    PlayerPrefs::SetBool(kMusicKey, value);
    if (!value) StopBGM();
}

// The typed load casts the cached resource and gives an empty pointer when the type differs.
std::shared_ptr<AudioClip> SoundManager::LoadClip(const std::string& name) const {
    // Anything under that name that is not a sound clip counts as missing.
    return ResManager::Instance().LoadAsset<AudioClip>(ResDir + name);
}

void SoundManager::PlayBGM(const std::string& name) {
    if (!music) return;
    auto clip = LoadClip(name);
    const auto& current = musicAudioCSource->clip();
    // Asking for the current track again does not restart it. StopBGM clears the clip, so the same
    // name starts afresh after a stop.
    if (current && BareName(current->name()) == name) return;
    if (clip)
        musicAudioCSource->SetClip(clip);
    else
        Debug::LogError(kLoadError);
    musicAudioCSource->Play();
}

// Starts the clip already set, and does nothing after StopBGM, which leaves none.
void SoundManager::PlayBGM() {
    if (!musicAudioCSource->clip()) return;
    if (music)
        musicAudioCSource->Play();
    else
        musicAudioCSource->Stop();
}

void SoundManager::StopBGM() {
    musicAudioCSource->SetClip(nullptr);
    musicAudioCSource->Stop();
}

void SoundManager::PlayAudio(const std::string& name) {
    if (!sound) return;
    auto clip = LoadClip(name);
    if (clip)
        PlayAudiByPool(clip);
    else
        Debug::LogError(ResDir + name + kLoadError);
}

void SoundManager::PlayAudio(const std::string& name, Vector3 pos) {
    if (!sound) return;
    auto clip = LoadClip(name);
    if (!clip) {
        Debug::LogError(kLoadError);
        return;
    }
    AudioSource::PlayClipAtPoint(clip, pos);
}

void SoundManager::PlayLoopAuido(const std::string& name) {
    if (!sound) return;
    auto clip = LoadClip(name);
    if (!clip) {
        Debug::LogError(kLoadError);
        return;
    }
    // There is one source for loops, so a new loop replaces the one before it.
    effectAudioSource->SetLoop(true);
    effectAudioSource->SetClip(clip);
    effectAudioSource->Play();
}

void SoundManager::StopLoopAudio() {
    effectAudioSource->SetLoop(false);
    effectAudioSource->Stop();
}

void SoundManager::StopAllAudio() {
    if (!sound) return;
    // Covers the pooled sources only, not the music, the loop or sounds played at a point. A
    // handle may be empty if its object was destroyed.
    for (const auto& source : soundAudioSourcePool)
        if (AudioSource* s = source.Get()) s->Stop();
}

void SoundManager::PlayAudiByPool(const std::shared_ptr<AudioClip>& clip) {
    GetAudioSource().PlayOneShot(clip);
}

// Returns the first idle source or adds one, so the pool grows to the largest overlap: three
// effects at once make three sources, and a fourth reuses one that has finished.
AudioSource& SoundManager::GetAudioSource() {
    for (const auto& source : soundAudioSourcePool)
        if (AudioSource* s = source.Get(); s && !s->isPlaying()) return *s;
    GameObject* go = GameObject::Create("Sound_");
    AudioSource* s = go->AddComponent<AudioSource>();
    // As children of this object, which survives scene loads, the pooled sources survive them too.
    go->transform().SetParent(&transform());
    soundAudioSourcePool.emplace_back(s);
    return *s;
}

}  // namespace pellora
