/*
 * Appends integers and strings to the growing byte buffer, lowest bits first.
 */
#include "core/serialization/NrbfWriter.h"

namespace pellora {

void NrbfWriter::WriteInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<std::uint8_t>(bits >> shift));
}

void NrbfWriter::WriteString(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t chunk = length & 0x7F;
        length >>= 7;
        // The high bit announces another group: 300 becomes AC 02. An empty string still writes
        // one zero byte.
        if (length != 0) chunk |= 0x80;
        WriteByte(chunk);
    } while (length != 0);
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
}

}  // namespace pellora
