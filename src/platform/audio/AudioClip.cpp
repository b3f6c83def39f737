/*
 * Gets a clip's rate, channels and length from the file's bytes without decoding any sound. A
 * static registration ties .wav and .ogg to FromFile, which reads the whole file, picks a parser
 * by extension and copies the resulting Info into the clip. The parsers throw FormatError on a
 * zero rate, so the final division for the length has a nonzero divisor.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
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

// RIFF/WAVE: the "fmt " chunk gives the layout, the "data" chunk's size the length.
Info ReadWav(const std::vector<unsigned char>& d, const std::string& where) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        throw FormatError(where + ": not a WAV file");
    Info info;
    std::uint32_t blockAlign = 0;
    bool haveData = false;
    std::uint64_t dataSize = 0;
    // Walks the chunks by their sizes, so unknown ones are skipped and the format and data may
    // come in either order. The loop needs a full 8-byte chunk header to go on.
    for (size_t at = 12; at + 8 <= d.size();) {
        std::uint32_t size = U32(d, at + 4);
        size_t body = at + 8;
        if (std::memcmp(d.data() + at, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > d.size()) throw FormatError(where + ": truncated format chunk");
            info.channels = U16(d, body + 2);
            info.frequency = static_cast<int>(U32(d, body + 4));
            blockAlign = U16(d, body + 12);
        } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
            haveData = true;
            // A streaming writer may leave the size open; count what is there.
            dataSize = std::min<std::uint64_t>(size, d.size() - body);
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte body moves
        // on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);
    }
    if (!blockAlign || !info.frequency || !info.channels || !haveData)
        throw FormatError(where + ": WAV file without format or data");
    // One block holds a sample for every channel. With 16-bit stereo a block is 4 bytes, so 176400
    // data bytes are 44100 samples, one second at 44100 Hz.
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
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IOError("cannot read the sound " + file.string());
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string ext = file.extension().string();
    // The comparison is exact; whatever is not ".ogg" goes to the WAV reader, which rejects it
    // unless the RIFF and WAVE tags are there.
    Info info = ext == ".ogg" ? ReadOgg(data, file.string()) : ReadWav(data, file.string());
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
