#pragma once
// Background music and sound effects loaded by name from "Audio/" through the resource cache, with
// its own sound and music switches kept in the preference store ("SOUND", "MUSIC"). Made on first
// access of Instance() and kept across scene loads. The game's own music switch (the main menu's)
// does not touch these switches, nor they it.
#include <memory>
#include <string>
#include <vector>

#include "audio/SingletonMono.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pellora {

class SoundManager : public SingletonMono<SoundManager> {
public:
    void Awake() override;

    bool Sound() const { return sound; }
    void SetSound(bool value);
    bool Music() const { return music; }
    void SetMusic(bool value);
    float BGMVolume() const { return musicAudioCSource->volume(); }
    void SetBGMVolume(float value) { musicAudioCSource->SetVolume(value); }

    bool isBGMPlaying() const { return musicAudioCSource->isPlaying(); }
    void PlayBGM(const std::string& name);
    void PlayBGM();
    void StopBGM();
    void PlayAudio(const std::string& name);
    void PlayAudio(const std::string& name, Vector3 pos);
    void PlayLoopAuido(const std::string& name);
    void StopLoopAudio();
    void StopAllAudio();

    // For the report and tests: the effect players made so far, and the two fixed sources.
    const std::vector<Handle<AudioSource>>& Pool() const { return soundAudioSourcePool; }
    AudioSource& MusicSource() const { return *musicAudioCSource; }
    AudioSource& EffectSource() const { return *effectAudioSource; }

    static constexpr const char* kSoundKey = "SOUND";
    static constexpr const char* kMusicKey = "MUSIC";
    static constexpr const char* kLoadError = "路径存在错误";

private:
    std::shared_ptr<AudioClip> LoadClip(const std::string& name) const;
    void PlayAudiByPool(const std::shared_ptr<AudioClip>& clip);
    AudioSource& GetAudioSource();

    std::vector<Handle<AudioSource>> soundAudioSourcePool;
    bool music = true;
    bool sound = true;
    Handle<AudioSource> musicAudioCSource;
    Handle<AudioSource> effectAudioSource;
    std::string ResDir = "Audio/";
};

}  // namespace pellora
