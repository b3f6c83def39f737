#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/engine/Errors.h"
#include "platform/engine/Resources.h"

namespace pellora {

namespace {
const bool kLoader = Resources::RegisterLoader<AudioClip>(
    {".wav", ".ogg"}, [](const std::filesystem::path& file, const std::string& name) {
        return AudioClip::FromFile(file, name);
    });

// Little-endian whatever the host's byte order: 44 AC 00 00 in hex gives 44100. The caller checks
// that the bytes exist. The top byte is widened first, because shifting it as an int could reach
// the sign bit.
std::uint32_t U32(const std::vector<unsigned char>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<unsigned char>& d, size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
std::uint64_t U64(const std::vector<unsigned char>& d, size_t at) {
    return U32(d, at) | (static_cast<std::uint64_t>(U32(d, at + 4)) << 32);
}

struct Info {
    int frequency = 0, channels = 0;
    long long samples = 0;
};

// RIFF/WAVE: the "fmt " chunk gives the layout, the "data" chunk's size the length. Only the chunk
// headers and the format are read: the samples themselves are the mixer's to load, when played.
Info ReadWav(std::istream& in, std::uint64_t fileSize, const std::string& where) {
    std::vector<unsigned char> h(16);
    auto readAt = [&](std::uint64_t at, size_t n) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(in.read(reinterpret_cast<char*>(h.data()), static_cast<std::streamsize>(n)));
    };
    if (fileSize < 12 || !readAt(0, 12) || std::memcmp(h.data(), "RIFF", 4) != 0 ||
        std::memcmp(h.data() + 8, "WAVE", 4) != 0)
        throw FormatError(where + ": not a WAV file");
    Info info;
    std::uint32_t blockAlign = 0;
    bool haveData = false;
    std::uint64_t dataSize = 0;
    for (std::uint64_t at = 12; at + 8 <= fileSize;) {
        if (!readAt(at, 8)) throw IOError("cannot read the sound " + where);
        const bool format = std::memcmp(h.data(), "fmt ", 4) == 0;
        const bool data = std::memcmp(h.data(), "data", 4) == 0;
        const std::uint32_t size = U32(h, 4);
        const std::uint64_t body = at + 8;
        if (format) {
            if (size < 16 || body + 16 > fileSize) throw FormatError(where + ": truncated format chunk");
            if (!readAt(body, 16)) throw IOError("cannot read the sound " + where);
            info.channels = U16(h, 2);
            info.frequency = static_cast<int>(U32(h, 4));
            blockAlign = U16(h, 12);
        } else if (data) {
            haveData = true;
            // A streaming writer may leave the size open; count what is there.
            dataSize = std::min<std::uint64_t>(size, fileSize - body);
        }
        at = body + size + (size & 1);
    }
    if (!blockAlign || !info.frequency || !info.channels || !haveData)
        throw FormatError(where + ": WAV file without format or data");
    info.samples = static_cast<long long>(dataSize / blockAlign);
    return info;
}

// Ogg Vorbis: the identification header gives channels and rate, the last page's granule position
// the number of samples.
Info ReadOgg(const std::vector<unsigned char>& d, const std::string& where) {
    if (d.size() < 28 || std::memcmp(d.data(), "OggS", 4) != 0)
        throw FormatError(where + ": not an OGG file");
    size_t segments = d[26];
    // The page header is 27 bytes plus a table with one byte per segment, so with one segment the
    // packet starts at byte 28.
    size_t packet = 27 + segments;
    if (packet + 16 > d.size() || d[packet] != 1 || std::memcmp(d.data() + packet + 1, "vorbis", 6) != 0)
        throw FormatError(where + ": OGG file without a Vorbis stream");
    Info info;
    info.channels = d[packet + 11];
    info.frequency = static_cast<int>(U32(d, packet + 12));
    if (!info.channels || !info.frequency) throw FormatError(where + ": bad Vorbis header");
    // Searches backwards for the last page. The decrement in the condition makes the first offset
    // tried size - 27, where a whole page header still fits.
    for (size_t at = d.size() - 27 + 1; at-- > 0;) {
        if (std::memcmp(d.data() + at, "OggS", 4) == 0) {
            std::uint64_t granule = U64(d, at + 6);
            // A granule of all ones marks a page on which no packet ends, so the search goes on to
            // an earlier page. If none has a position, samples stays 0.
            if (granule != ~0ull) {
                info.samples = static_cast<long long>(granule);
                break;
            }
        }
    }
    return info;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw IOError("cannot read the sound " + file.string());
    const std::streamoff end = in.tellg();
    if (end < 0) throw IOError("cannot read the sound " + file.string());
    const auto size = static_cast<std::uint64_t>(end);
    Info info;
    if (file.extension() == ".ogg") {
        // The length is in the last page: the whole file is read.
        std::vector<unsigned char> data(size);
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)))
            throw IOError("cannot read the sound " + file.string());
        info = ReadOgg(data, file.string());
    } else {
        info = ReadWav(in, size, file.string());
    }
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(name);
    clip->m_Path = file;
    clip->m_Frequency = info.frequency;
    clip->m_Channels = info.channels;
    clip->m_Samples = info.samples;
    clip->m_Length = static_cast<float>(static_cast<double>(info.samples) / info.frequency);
    return clip;
}

}  // namespace pellora
