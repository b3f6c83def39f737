#pragma once
// The composite format of the platform: "{index[,alignment][:format]}" items over a list of
// arguments, "{{" and "}}" for literal braces. Numbers take the standard format strings C, D, E, F, G,
// N, P, R and X (with an optional precision: "D3", "F1", "x8") or a custom pattern of 0, #, ".", ","
// and "%" ("00", "#,##0.00"); text follows the invariant culture. Booleans print "True" and "False".
// A value of another type goes through fmt, its format string taken as an fmt specifier.
#include <fmt/format.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pellora {

// One argument of a composite format; copies its value, so temporaries are safe. nullptr (or a null
// const char*) formats as empty text.
class FormatArg {
public:
    enum class Kind { Null, Text, Bool, Char, Signed, Unsigned, Single, Double, Other };

    FormatArg(std::nullptr_t) : m_Kind(Kind::Null) {}  // NOLINT
    FormatArg(const char* text)
        : m_Kind(text ? Kind::Text : Kind::Null), m_Text(text ? text : "") {}     // NOLINT
    FormatArg(std::string_view text) : m_Kind(Kind::Text), m_Text(text) {}        // NOLINT
    FormatArg(std::string text) : m_Kind(Kind::Text), m_Text(std::move(text)) {}  // NOLINT
    FormatArg(bool value) : m_Kind(Kind::Bool), m_Unsigned(value) {}              // NOLINT
    FormatArg(char value) : m_Kind(Kind::Char), m_Text(1, value) {}               // NOLINT
    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T value)  // NOLINT
        : m_Kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned),
          m_Signed(static_cast<std::int64_t>(value)),
          m_Unsigned(static_cast<std::uint64_t>(value)),
          m_Bits(static_cast<int>(sizeof(T) * 8)) {}
    FormatArg(float value) : m_Kind(Kind::Single), m_Double(value) {}                             // NOLINT
    FormatArg(double value) : m_Kind(Kind::Double), m_Double(value) {}                            // NOLINT
    FormatArg(long double value) : m_Kind(Kind::Double), m_Double(static_cast<double>(value)) {}  // NOLINT
    template <typename T>
    requires(!std::is_convertible_v<const T&, std::string_view> && !std::is_arithmetic_v<T> &&
             !std::is_same_v<std::remove_cvref_t<T>, std::vector<FormatArg>> &&
             !std::is_same_v<std::remove_cvref_t<T>, FormatArg> && fmt::is_formattable<T>::value)
        FormatArg(const T& value)  // NOLINT
        : m_Kind(Kind::Other),
          m_Other([value](std::string_view specifier) { return FormatOther(value, specifier); }) {}

    // The argument's text under a format string (empty for none). Raises FormatError when the format
    // string does not suit the value.
    std::string ToText(std::string_view format) const;

private:
    template <typename T>
    static std::string FormatOther(const T& value, std::string_view specifier) {
        if (specifier.empty()) return fmt::format("{}", value);
        return FormatWithSpecifier(
            specifier, [&](std::string_view f) { return fmt::vformat(f, fmt::make_format_args(value)); });
    }
    static std::string FormatWithSpecifier(std::string_view specifier,
                                           const std::function<std::string(std::string_view)>& run);

    Kind m_Kind;
    std::string m_Text;
    std::int64_t m_Signed = 0;
    std::uint64_t m_Unsigned = 0;
    double m_Double = 0;
    int m_Bits = 64;
    std::function<std::string(std::string_view)> m_Other;
};

class CompositeFormat {
public:
    // Appends format applied to args to out. Raises FormatError ("Input string was not in a correct
    // format.") for a malformed format and for an index without an argument.
    static void AppendTo(fmt::memory_buffer& out, std::string_view format, const FormatArg* const* args,
                         std::size_t count);
};

}  // namespace pellora
