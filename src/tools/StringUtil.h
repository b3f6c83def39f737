#pragma once
// Lenient number parsing (0 when the text is not a number) and file names from paths.
#include <cstdint>
#include <string>
#include <string_view>

namespace pellora {

class StringUtil {
public:
    // Optional surrounding ASCII white space and sign, then digits (and for floats a decimal point and an
    // exponent) with nothing after; anything else, a value out of range, or null gives 0.
    static int ToInt(const char* str);
    static int ToInt(std::string_view str);
    static float ToFloat(const char* str);
    static float ToFloat(std::string_view str);
    static std::int64_t ToLong(const char* str);
    static std::int64_t ToLong(std::string_view str);

    // The characters between the last "/" and the last ".": "a/b/c.txt" -> "c". A path without a "."
    // after its last "/" raises ArgumentError, a null one ArgumentNullError.
    static std::string GetFileName(const char* path);
    static std::string GetFileName(std::string_view path);
};

}  // namespace pellora
