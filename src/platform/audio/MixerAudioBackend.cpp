// The SDL_mixer backend: one mixer channel per voice. A voice id carries its channel and a
// per-channel generation, so a channel reused by a later sound no longer counts as the old voice.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"

namespace pellora {

namespace {
constexpr int kChannelBits = 10;  // up to 1024 channels
constexpr int kInitialChannels = 32;

class MixerAudioBackend : public AudioBackend {
public:
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::LogWarning(std::string("no sound: ") + SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Debug::LogWarning(std::string("no sound: ") + Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        m_Generations.assign(Mix_AllocateChannels(kInitialChannels), 0);
        m_Open = true;
        return true;
    }
    ~MixerAudioBackend() override {
        if (!m_Open) return;
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : m_Chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int Play(const AudioClip& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 && static_cast<int>(m_Generations.size()) * 2 <= (1 << kChannelBits)) {
            m_Generations.resize(Mix_AllocateChannels(static_cast<int>(m_Generations.size()) * 2), 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) return 0;
        Mix_Volume(channel, ToMixer(volume));
        int generation = ++m_Generations[channel] & 0xFFFFF;
        return ((generation + 1) << kChannelBits) | channel;
    }
    void Stop(int voice) override {
        if (int c = Channel(voice); c >= 0) Mix_HaltChannel(c);
    }
    void SetVolume(int voice, float volume) override {
        if (int c = Channel(voice); c >= 0) Mix_Volume(c, ToMixer(volume));
    }
    bool IsPlaying(int voice) const override {
        int c = Channel(voice);
        return c >= 0 && Mix_Playing(c);
    }

private:
    static int ToMixer(float v) {
        return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }
    // The channel of a voice that is still that channel's current sound, else -1.
    int Channel(int voice) const {
        int c = voice & ((1 << kChannelBits) - 1);
        if (c >= static_cast<int>(m_Generations.size())) return -1;
        if (((m_Generations[c] & 0xFFFFF) + 1) != (voice >> kChannelBits)) return -1;
        return c;
    }
    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        std::string key = clip.path().string();
        if (auto it = m_Chunks.find(key); it != m_Chunks.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
        if (!chunk) {
            Debug::LogError("cannot play " + key + ": " + Mix_GetError());
            return nullptr;
        }
        m_Chunks[key] = chunk;
        return chunk;
    }

    bool m_Open = false;
    std::vector<int> m_Generations;
    std::unordered_map<std::string, Mix_Chunk*> m_Chunks;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerAudioBackend() {
    auto backend = std::make_unique<MixerAudioBackend>();
    if (!backend->Open()) return nullptr;
    return backend;
}

}  // namespace pellora
