#pragma once
// Where sound sources send their voices: the SDL_mixer device, or a silent stand-in that keeps
// the same timing from the clips' lengths (headless runs and tests).
#include <memory>

namespace pellora {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip; returns a voice id (never 0), or 0 when it cannot play.
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // 0..1, mute already applied
    virtual bool IsPlaying(int voice) const = 0;
    // The engine's unscaled time at the start of each frame.
    virtual void Update(double unscaledTime) {}
    // Whether some loop asked for still waits for the device or for its sound to be read (its
    // voice id already answers as playing); Update starts it once it can.
    virtual bool Waiting() const { return false; }
};

std::unique_ptr<AudioBackend> MakeSilentAudioBackend();
// Plays through the sound device, which it starts opening on a thread of its own (AudioDevice).
std::unique_ptr<AudioBackend> MakeMixerAudioBackend();

}  // namespace pellora
