/*
 * Turns the bytes of a compiled gettext catalog into a hash map from source text to translation.
 * Parse tells the byte order from the magic number, then walks two parallel tables, sources and
 * translations, through TableReader, which checks offsets against the size and throws FormatError.
 * The strings are copied into the map, so the result does not need the bytes afterwards.
 */
#include "platform/locale/MoTable.h"

#include <cstdint>

#include "platform/engine/Errors.h"

namespace pellora {

namespace {
constexpr std::uint32_t kMoMagic = 0x950412de;

class TableReader {
public:
    TableReader(std::string_view bytes, bool swap) : m_Bytes(bytes), m_Swap(swap) {}
    std::uint32_t Word(std::size_t at) const {
        // The first test keeps the subtraction from wrapping below zero; comparing at + 4 with the
        // size could itself overflow.
        if (at > m_Bytes.size() || m_Bytes.size() - at < 4)
            throw FormatError("the message catalog is cut short");
        auto b = [&](std::size_t i) {
            // Without the step through unsigned char, a byte above 0x7f could sign-extend into the
            // higher bits.
            return static_cast<std::uint32_t>(static_cast<unsigned char>(m_Bytes[at + i]));
        };
        // Put together from single bytes, the value does not depend on the machine's byte order;
        // with m_Swap the file's first byte is the highest.
        return m_Swap ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3))
                      : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    }
    // The string of table entry `index` in the table at `table` (length, then offset).
    std::string_view String(std::uint32_t table, std::uint32_t index) const {
        std::size_t entry = static_cast<std::size_t>(table) + static_cast<std::size_t>(index) * 8;
        std::uint32_t length = Word(entry), offset = Word(entry + 4);
        if (offset > m_Bytes.size() || m_Bytes.size() - offset < length)
            throw FormatError("a message catalog string lies outside the file");
        return m_Bytes.substr(offset, length);
    }

private:
    std::string_view m_Bytes;
    bool m_Swap;
};
}  // namespace

MoTable MoTable::Parse(std::string_view bytes) {
    // The last header word read below starts at byte 16 and ends at 20.
    if (bytes.size() < 20) throw FormatError("the message catalog is cut short");
    bool swap = false;
    if (TableReader(bytes, false).Word(0) != kMoMagic) {
        if (TableReader(bytes, true).Word(0) != kMoMagic) throw FormatError("not a message catalog");
        swap = true;
    }
    TableReader r(bytes, swap);
    std::uint32_t count = r.Word(8), originals = r.Word(12), translations = r.Word(16);
    // An entry takes 8 bytes in each table, so an 800-byte file cannot have more than 100; a false
    // count is refused before reserve acts on it.
    if (count > bytes.size() / 8) throw FormatError("the message catalog is cut short");
    MoTable file;
    file.m_Entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view source = r.String(originals, i), translation = r.String(translations, i);
        // The header has the empty source; plural entries keep their first form only.
        if (source.empty()) continue;
        // A plural source of "day", NUL, "days" is thus found under "day".
        if (auto nul = source.find('\0'); nul != std::string_view::npos) source = source.substr(0, nul);
        if (auto nul = translation.find('\0'); nul != std::string_view::npos)
            translation = translation.substr(0, nul);
        // emplace leaves an existing key alone, so the first of duplicate sources wins.
        file.m_Entries.emplace(std::string(source), std::string(translation));
    }
    return file;
}

const std::string* MoTable::Find(std::string_view source) const {
    if (source.empty()) return nullptr;
    auto it = m_Entries.find(std::string(source));
    return it == m_Entries.end() ? nullptr : &it->second;
}

}  // namespace pellora
