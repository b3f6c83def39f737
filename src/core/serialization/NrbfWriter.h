#pragma once
// Little-endian primitive output for MS-NRBF records.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/serialization/NrbfFormat.h"

namespace pellora {

class NrbfWriter {
public:
    void WriteByte(std::uint8_t value) { m_Bytes.push_back(value); }
    void WriteRecordType(NrbfRecordType type) { WriteByte(static_cast<std::uint8_t>(type)); }
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt32(std::int32_t value);
    // A length-prefixed string: 7-bit variable-length byte count, then UTF-8 bytes.
    void WriteString(std::string_view text);

    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_Bytes); }

private:
    std::vector<std::uint8_t> m_Bytes;
};

}  // namespace pellora
