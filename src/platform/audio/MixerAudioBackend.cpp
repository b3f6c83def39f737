// The SDL_mixer backend: one mixer channel per voice. A voice id carries its channel and a
// per-channel generation, so a channel reused by a later sound no longer counts as the old voice.
// The device opens on a thread of its own (AudioDevice): until it is open, sounds are not played,
// except loops, which start when it opens. A loop's sound (the music: seconds of audio, converted
// to the device's format) is read on a thread of its own as well, so no frame waits for it; the
// loop starts in the first frame after it is read. Short one-shots are read when first played.
#include <algorithm>
#include <future>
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
#include "platform/engine/WorkerThreads.h"

namespace pellora {

namespace {
constexpr int kChannelBits = 10;  // up to 1024 channels
constexpr int kInitialChannels = 32;

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() { AudioDevice::OpenInBackground(); }
    ~MixerAudioBackend() override {
        // A sound being read uses the mixer's format: let it finish before the device closes.
        for (auto& [path, load] : m_Loads)
            if (load.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
                if (Mix_Chunk* chunk = load.get().chunk) m_Mix->FreeChunk(chunk);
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
        std::string path = clip.path().string();
        if (loop && !m_Chunks.count(path)) {
            // Read elsewhere; the loop starts when its sound is there (the same id throughout).
            m_Pending.push_back({--m_LastPending, path, volume});
            Load(path);
            return m_LastPending;
        }
        return PlayNow(path, volume, loop);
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
    bool Waiting() const override { return !m_Pending.empty(); }
    void Update(double) override {
        if (Started()) StartLoaded();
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
        for (const Pending& p : m_Pending) Load(p.path);
        return true;
    }
    // Starts reading a sound on a thread of its own (where there are none: in the next frame's
    // update), unless it is read or being read.
    void Load(const std::string& path) {
        if (m_Chunks.count(path) || m_Loads.count(path)) return;
        const MixerLibrary* mix = m_Mix;
        m_Loads.emplace(path, std::async(WorkerThreads::Policy(), [mix, path] {
                            Read read{mix->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1), {}};
                            if (!read.chunk) read.error = SDL_GetError();  // the reading thread's
                            return read;
                        }));
    }
    // The loops whose sounds have been read start now.
    void StartLoaded() {
        for (auto it = m_Loads.begin(); it != m_Loads.end();) {
            if (!WorkerThreads::IsReady(it->second)) {
                ++it;
                continue;
            }
            const std::string path = it->first;
            Read read = it->second.get();
            Mix_Chunk* chunk = read.chunk;
            it = m_Loads.erase(it);
            if (!chunk)
                Debug::LogError("cannot play " + path + ": " + read.error);
            else if (!m_Chunks.emplace(path, chunk).second)
                m_Mix->FreeChunk(chunk);  // a one-shot of the same sound read it meanwhile
            for (auto p = m_Pending.begin(); p != m_Pending.end();) {
                if (p->path != path) {
                    ++p;
                    continue;
                }
                if (int voice = chunk ? PlayNow(p->path, p->volume, true) : 0) m_StartedLate[p->id] = voice;
                p = m_Pending.erase(p);
            }
        }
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
    struct Read {
        Mix_Chunk* chunk;
        std::string error;
    };
    std::unordered_map<std::string, std::future<Read>> m_Loads;  // being read
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerAudioBackend() {
    return std::make_unique<MixerAudioBackend>();
}

}  // namespace pellora
