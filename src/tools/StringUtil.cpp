/*
 * Turns text into numbers without throwing, and cuts the bare file name out of a path. The number
 * parsers trim ASCII white space, split off one sign, check the characters and then let from_chars
 * convert, returning 0 when any step fails. A caller therefore cannot tell a real "0" from bad
 * text. The overloads taking a C string deal with null first, since a string_view must not be
 * built from a null pointer.
 */
#include "tools/StringUtil.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/engine/Errors.h"
#include "tools/WhiteSpace.h"

namespace pellora {

namespace {

// Splits off an optional sign. from_chars takes "-" but not "+", and must not see a second sign.
bool SplitSign(std::string_view& s, bool& negative) {
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // False when nothing follows the sign or a second sign does, so "-" and "+-5" are both
    // refused.
    return !s.empty() && s.front() != '+' && s.front() != '-';
}

template <typename T>
T ParseInteger(std::string_view str) {
    std::string_view s = WhiteSpace::TrimAscii(str);
    bool negative;
    if (!SplitSign(s, negative)) return 0;
    for (char c : s)
        if (c < '0' || c > '9') return 0;
    // Parse with the sign attached so the most negative value is in range.
    std::string text = negative ? "-" + std::string(s) : std::string(s);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // With only digits left, the failure caught here is overflow: as an int, "2147483648" gives 0
    // while "-2147483648" is still in range.
    if (ec != std::errc{} || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

int StringUtil::ToInt(const char* str) {
    return str ? ToInt(std::string_view(str)) : 0;
}

float StringUtil::ToFloat(const char* str) {
    return str ? ToFloat(std::string_view(str)) : 0;
}

std::int64_t StringUtil::ToLong(const char* str) {
    return str ? ToLong(std::string_view(str)) : 0;
}

std::string StringUtil::GetFileName(const char* path) {
    if (!path) throw ArgumentNullError("Value cannot be null.", "path");
    return GetFileName(std::string_view(path));
}

int StringUtil::ToInt(std::string_view str) {
    return ParseInteger<int>(str);
}

std::int64_t StringUtil::ToLong(std::string_view str) {
    return ParseInteger<std::int64_t>(str);
}

float StringUtil::ToFloat(std::string_view str) {
    std::string_view s = WhiteSpace::TrimAscii(str);
    bool negative;
    if (!SplitSign(s, negative)) return 0;
    // Plain decimal notation only: from_chars would also read "inf" and "nan".
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return 0;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // The character check lets misplaced signs and points through; they are caught here because
    // parsing stops early. "1-2" stops after the "1" and gives 0, as does "1e50", which is beyond
    // the float range.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return 0;
    return negative ? -value : value;
}

std::string StringUtil::GetFileName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: in "a.b/c" the dot is at 1 and the name
    // starts at 4, so it throws. With several dots the last one counts, so "c.tar.gz" gives
    // "c.tar".
    if (dot == std::string_view::npos || dot < start)
        throw ArgumentError("The path has no '.' after its last '/'.", "path");
    return std::string(path.substr(start, dot - start));
}

}  // namespace pellora
