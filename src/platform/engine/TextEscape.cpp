/*
 * Copies text while replacing control characters and malformed bytes with visible escapes.
 * Controls walks the input one UTF-8 sequence at a time: SequenceAt checks and decodes the
 * sequence at the current position, and its length decides whether to copy, escape or step over a
 * single bad byte.
 */
#include "platform/engine/TextEscape.h"

#include <cstdio>

namespace pellora {

namespace {

// The length of the well-formed UTF-8 sequence at pos (1 for ASCII), or 0; its code point in cp.
std::size_t SequenceAt(std::string_view s, std::size_t pos, char32_t& cp) {
    // Where char is signed, bytes from 0x80 up would be negative and miss the range tests below.
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t length;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms.
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C2 9B starts as 2 and becomes (2 << 6) | 0x1B =
        // 0x9B.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::string TextEscape::Controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char buffer[8];
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t length = SequenceAt(text, pos, cp);
        if (length == 0) {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned char>(text[pos]));
            out += buffer;
            // Skips just the bad byte, so E2 followed by "A" gives "\xE2A" and the letter is kept.
            ++pos;
            continue;
        }
        if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp < 0x20 || cp == 0x7F) {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(cp));
            out += buffer;
        } else if (cp >= 0x80 && cp <= 0x9F) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(cp));
            out += buffer;
        } else {
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

}  // namespace pellora
