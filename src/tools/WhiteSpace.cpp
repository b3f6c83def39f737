/*
 * Recognises and strips white space in UTF-8 text without copying it: the results are views into
 * the caller's bytes and last only as long as those do. LengthAt decodes one character and tests
 * it, and LengthBefore finds a character's start by trying LengthAt at one, two and three bytes
 * back. The Unicode trims remove whole characters until such a length is 0, while TrimAscii
 * compares single bytes.
 */
#include "tools/WhiteSpace.h"

namespace pellora {

namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Decodes the well-formed UTF-8 sequence of at most three bytes at pos (every white-space character
// fits in three); 0 when there is none.
std::size_t Decode(std::string_view text, std::size_t pos, char32_t& out) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would turn negative and the
    // range tests and shifts below would fail.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    const std::size_t left = text.size() - pos;
    auto cont = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    if ((lead >> 5) == 0x6 && left >= 2 && cont(pos + 1)) {
        out = (char32_t(lead & 0x1F) << 6) | (byte(pos + 1) & 0x3F);
        // Overlong forms are refused: C0 A0 would decode to 0x20, below 0x80, so it gives 0 and
        // does not pass for a space.
        return out >= 0x80 ? 2 : 0;
    }
    if ((lead >> 4) == 0xE && left >= 3 && cont(pos + 1) && cont(pos + 2)) {
        // For example E3 80 80 gives 3 << 12 = 0x3000, the full-width space.
        out = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(pos + 1) & 0x3F) << 6) | (byte(pos + 2) & 0x3F);
        return out >= 0x800 ? 3 : 0;
    }
    return 0;
}

}  // namespace

std::size_t WhiteSpace::LengthAt(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    char32_t c = 0;
    const std::size_t length = Decode(text, pos, c);
    return length > 0 && IsWhiteSpace(c) ? length : 0;
}

std::size_t WhiteSpace::LengthBefore(std::string_view text, std::size_t end) {
    for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
        // The length must match exactly: in " a" the space two bytes back is one byte long, so it
        // does not end at end and is not counted.
        if (LengthAt(text, end - length) == length) return length;
    }
    return 0;
}

std::string_view WhiteSpace::TrimStart(std::string_view text) {
    while (std::size_t n = LengthAt(text, 0)) text.remove_prefix(n);
    return text;
}

std::string_view WhiteSpace::Trim(std::string_view text) {
    text = TrimStart(text);
    while (std::size_t n = LengthBefore(text, text.size())) text.remove_suffix(n);
    return text;
}

std::string_view WhiteSpace::TrimAscii(std::string_view text) {
    auto ascii = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && ascii(text.front())) text.remove_prefix(1);
    while (!text.empty() && ascii(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace pellora
