#pragma once
// A sound clip resource: a WAV or OGG (Vorbis) file under Resources/, loaded by name
// (Resources::Load<AudioClip>("Audio/jump") reads Audio/jump.wav or Audio/jump.ogg). The file's
// header gives the length, so clips time the same with or without a sound device.
#include <filesystem>
#include <string>

#include "platform/engine/Resource.h"

namespace pellora {

class AudioClip : public Resource {
public:
    // Reads the header of a WAV or OGG file; raises FormatError on anything else, IOError when unreadable.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, const std::string& name);

    float length() const { return m_Length; }  // seconds
    int frequency() const { return m_Frequency; }
    int channels() const { return m_Channels; }
    long long samples() const { return m_Samples; }  // per channel
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
    float m_Length = 0;
    int m_Frequency = 0;
    int m_Channels = 0;
    long long m_Samples = 0;
};

}  // namespace pellora
