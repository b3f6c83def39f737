/*
 * Decodes bytes, integers and strings by moving one position forward, and throws FormatError when
 * the data runs out.
 */
#include "core/serialization/NrbfReader.h"

#include "platform/engine/Errors.h"

namespace pellora {

void NrbfReader::Require(std::size_t count) const {
    if (count > Remaining()) {
        throw FormatError("save data ends early at byte " + std::to_string(m_Position));
    }
}

std::uint8_t NrbfReader::ReadByte() {
    Require(1);
    return m_Bytes[m_Position++];
}

std::int32_t NrbfReader::ReadInt32() {
    Require(4);
    std::uint32_t bits = 0;
    // Lowest byte first: 2C 01 00 00 gives 44 + 256 = 300.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(m_Bytes[m_Position++]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

std::string NrbfReader::ReadString() {
    // At most five 7-bit groups; the fifth may only carry the top bits of a 31-bit length.
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
        const std::uint8_t chunk = ReadByte();
        // The fifth group is shifted by 28, leaving room for three bits. The mask also refuses a
        // continuation bit, so the loop ends here at the latest.
        if (group == 4 && (chunk & 0xF8) != 0) throw FormatError("invalid string length in save data");
        length |= static_cast<std::uint32_t>(chunk & 0x7F) << (7 * group);
        if ((chunk & 0x80) == 0) break;
    }
    Require(length);
    std::string text(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), length);
    m_Position += length;
    return text;
}

}  // namespace pellora
