// The silent backend: a voice plays from the frame it started in for the clip's length (for ever
// when looping), on unscaled time like a real device.
#include <limits>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace pellora {

namespace {
class SilentAudioBackend : public AudioBackend {
public:
    int Play(const AudioClip& clip, float, bool loop) override {
        int id = ++m_LastId;
        m_EndsAt[id] = loop ? std::numeric_limits<double>::infinity() : m_Now + clip.length();
        return id;
    }
    void Stop(int voice) override { m_EndsAt.erase(voice); }
    void SetVolume(int, float) override {}
    bool IsPlaying(int voice) const override {
        auto it = m_EndsAt.find(voice);
        return it != m_EndsAt.end() && m_Now < it->second - 1e-9;
    }
    void Update(double now) override {
        m_Now = now;
        std::erase_if(m_EndsAt, [now](const auto& v) { return now >= v.second - 1e-9; });
    }

private:
    double m_Now = 0;
    int m_LastId = 0;
    std::unordered_map<int, double> m_EndsAt;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeSilentAudioBackend() {
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace pellora
