#pragma once
// A sound source on a scene object: a clip it plays (once or looping), one-shots that overlap on
// the same source, volume 0..1 and mute (applied to every sound of the source at once).
// isPlaying() holds while the clip or any one-shot still sounds. Deactivating the object stops
// the source; with playOnAwake it plays its clip each time it is enabled.
//
// Every source belongs to a mixing group, music or effects (the default); each group has a volume
// 0..1 of its own that multiplies every source's volume in it, changed for all of them at once.
//
// File fields: "clip" (a sound resource name), "loop", "volume", "mute", "playOnAwake", "group".
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace pellora {

enum class AudioGroup { Effects, Music };

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
    // A new clip stops the one playing (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    float volume() const { return m_Volume; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return m_Mute; }
    void SetMute(bool mute);
    AudioGroup group() const { return m_Group; }
    void SetGroup(AudioGroup group);
    // A group's volume (clamped to 0..1), heard at once on every sound of its sources.
    static void SetGroupVolume(AudioGroup group, float volume);
    static float GroupVolume(AudioGroup group);
    bool playOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    // Plays the clip from the start (restarting it if it was playing); nothing without a clip.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays another sound on top of whatever this source plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    bool isPlaying() const;

    // Plays a clip once at a world position through a temporary object ("One shot audio") that
    // removes itself when the sound is over.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume = 1);

    template <typename D>
    static void Describe(D& d) {
        d.Field("clip", &AudioSource::m_Clip);
        d.Field("loop", &AudioSource::m_Loop);
        d.Field("volume", &AudioSource::m_Volume);
        d.Field("mute", &AudioSource::m_Mute);
        d.Field("playOnAwake", &AudioSource::m_PlayOnAwake);
        d.Field("group", &AudioSource::m_Group);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        int id;
        float scale;
    };
    float Effective(float scale) const {
        return m_Mute ? 0.0f : Mathf::Clamp01(m_Volume * scale) * GroupVolume(m_Group);
    }
    void ApplyVolume();
    void Prune() const;

    std::shared_ptr<AudioClip> m_Clip;
    bool m_Loop = false;
    float m_Volume = 1;
    bool m_Mute = false;
    bool m_PlayOnAwake = true;
    AudioGroup m_Group = AudioGroup::Effects;

    int m_Main = 0;
    mutable std::vector<Voice> m_OneShots;
};

}  // namespace pellora
