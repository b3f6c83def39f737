// The SDL_mixer backend: one mixer channel per voice. A voice id carries its channel and a
// per-channel generation, so a channel reused by a later sound no longer counts as the old voice.
// The device opens on a thread of its own (AudioDevice): until it is open, sounds are not played,
// except loops, which start when it opens.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/AlsaMessages.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/engine/Debug.h"

namespace pellora {

namespace {
constexpr int kChannelBits = 10;  // up to 1024 channels
constexpr int kInitialChannels = 32;

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() { AudioDevice::OpenInBackground(); }
    ~MixerAudioBackend() override {
        if (m_Mix) {
            m_Mix->HaltChannel(-1);
            for (auto& [path, chunk] : m_Chunks) m_Mix->FreeChunk(chunk);
        }
        AudioDevice::Close();
    }

    int Play(const AudioClip& clip, float volume, bool loop) override {
        if (!Started()) {
            // Asked for while the device opens: a loop (the music) starts once it is open; a
            // one-shot would come late, so it is not played.
            if (!loop) return 0;
            m_Pending.push_back({--m_LastPending, clip.path().string(), volume});
            return m_LastPending;
        }
        return PlayNow(clip.path().string(), volume, loop);
    }
    void Stop(int voice) override {
        if (FindPending(voice)) {
            std::erase_if(m_Pending, [voice](const Pending& q) { return q.id == voice; });
            return;
        }
        if (int c = Channel(Resolve(voice)); c >= 0) m_Mix->HaltChannel(c);
    }
    void SetVolume(int voice, float volume) override {
        if (Pending* p = FindPending(voice)) {
            p->volume = volume;
            return;
        }
        if (int c = Channel(Resolve(voice)); c >= 0) m_Mix->Volume(c, ToMixer(volume));
    }
    bool IsPlaying(int voice) const override {
        if (FindPending(voice)) return true;
        int c = Channel(Resolve(voice));
        return c >= 0 && m_Mix->Playing(c);
    }
    void Update(double) override {
        Started();
        for (const std::string& line : AlsaMessages::Take()) Debug::Log(line);
        if (!m_ErrorShown && AudioDevice::state() == AudioDevice::State::Failed) {
            m_ErrorShown = true;
            Debug::LogWarning(AudioDevice::TakeError());
        }
    }

private:
    struct Pending {
        int id;  // negative, apart from the ids of voices playing
        std::string path;
        float volume;
    };

    // Whether the device is open; the first time it is, the loops asked for meanwhile start.
    bool Started() {
        if (m_Started) return true;
        if (!AudioDevice::ready()) return false;
        m_Started = true;
        m_Mix = MixerLibrary::Get();
        m_Generations.assign(m_Mix->AllocateChannels(kInitialChannels), 0);
        for (const Pending& p : std::exchange(m_Pending, {}))
            if (int voice = PlayNow(p.path, p.volume, true)) m_StartedLate[p.id] = voice;
        return true;
    }
    int PlayNow(const std::string& path, float volume, bool loop) {
        Mix_Chunk* chunk = ChunkFor(path);
        if (!chunk) return 0;
        int channel = m_Mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel < 0 && static_cast<int>(m_Generations.size()) * 2 <= (1 << kChannelBits)) {
            m_Generations.resize(m_Mix->AllocateChannels(static_cast<int>(m_Generations.size()) * 2), 0);
            channel = m_Mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        }
        if (channel < 0) return 0;
        m_Mix->Volume(channel, ToMixer(volume));
        int generation = ++m_Generations[channel] & 0xFFFFF;
        return ((generation + 1) << kChannelBits) | channel;
    }
    Pending* FindPending(int voice) const {
        if (voice >= 0) return nullptr;
        for (const Pending& p : m_Pending)
            if (p.id == voice) return const_cast<Pending*>(&p);
        return nullptr;
    }
    // A loop that waited for the device answers to the id it was given then.
    int Resolve(int voice) const {
        if (voice >= 0) return voice;
        auto it = m_StartedLate.find(voice);
        return it == m_StartedLate.end() ? 0 : it->second;
    }
    static int ToMixer(float v) {
        return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }
    // The channel of a voice that is still that channel's current sound, else -1.
    int Channel(int voice) const {
        if (voice <= 0) return -1;
        int c = voice & ((1 << kChannelBits) - 1);
        if (c >= static_cast<int>(m_Generations.size())) return -1;
        if (((m_Generations[c] & 0xFFFFF) + 1) != (voice >> kChannelBits)) return -1;
        return c;
    }
    Mix_Chunk* ChunkFor(const std::string& key) {
        if (auto it = m_Chunks.find(key); it != m_Chunks.end()) return it->second;
        Mix_Chunk* chunk = m_Mix->LoadWAV_RW(SDL_RWFromFile(key.c_str(), "rb"), 1);
        if (!chunk) {
            Debug::LogError("cannot play " + key + ": " + SDL_GetError());
            return nullptr;
        }
        m_Chunks[key] = chunk;
        return chunk;
    }

    bool m_Started = false;
    const MixerLibrary* m_Mix = nullptr;  // once started
    bool m_ErrorShown = false;
    int m_LastPending = 0;
    std::vector<Pending> m_Pending;
    std::unordered_map<int, int> m_StartedLate;
    std::vector<int> m_Generations;
    std::unordered_map<std::string, Mix_Chunk*> m_Chunks;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerAudioBackend() {
    return std::make_unique<MixerAudioBackend>();
}

}  // namespace pellora
