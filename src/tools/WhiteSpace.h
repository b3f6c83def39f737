#pragma once
// Unicode white space as the platform's trim removes it: U+0009 to U+000D, U+0020, U+0085, U+00A0,
// U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000 (the full-width space of
// Chinese text), read from UTF-8. Numbers take ASCII white space only (TrimAscii), as the
// platform's number parsing does: "\u00A012" is not a number.
#include <cstddef>
#include <string_view>

namespace pellora {

class WhiteSpace {
public:
    // The byte length of the white-space character that starts at pos, or 0 when there is none.
    static std::size_t LengthAt(std::string_view text, std::size_t pos);
    // The byte length of the white-space character that ends at end (exclusive), or 0.
    static std::size_t LengthBefore(std::string_view text, std::size_t end);

    static std::string_view TrimStart(std::string_view text);
    static std::string_view Trim(std::string_view text);
    // Without the ASCII white space (U+0009 to U+000D, U+0020) on either side: for numbers.
    static std::string_view TrimAscii(std::string_view text);
};

}  // namespace pellora
