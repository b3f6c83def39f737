#pragma once
// Bounds-checked little-endian input over an in-memory MS-NRBF stream. Every read checks the bytes
// that are left first, so no length or count taken from the stream can make it read out of range.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pellora {

class NrbfReader {
public:
    explicit NrbfReader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    std::uint8_t ReadByte();
    bool ReadBool() { return ReadByte() != 0; }
    std::int32_t ReadInt32();
    // A length-prefixed string; the length must fit in the stream that is left.
    std::string ReadString();
    // Throws unless `count` more bytes are present.
    void Require(std::size_t count) const;

    std::size_t Position() const { return m_Position; }
    std::size_t Remaining() const { return m_Bytes.size() - m_Position; }

private:
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Position = 0;
};

}  // namespace pellora
