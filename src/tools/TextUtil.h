#pragma once
// Text helpers: composite formatting with positional placeholders, line splitting, type-qualified
// names and readable field names.
#include <fmt/args.h>
#include <fmt/format.h>

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/TypeName.h"

namespace pellora {

class TextUtil {
public:
    using ArgStore = fmt::dynamic_format_arg_store<fmt::format_context>;

    // One argument of a composite format: any value fmt can format; nullptr (or a null const char*)
    // formats as empty text. The value is copied, so temporaries are safe.
    class FormatArg {
    public:
        FormatArg(std::nullptr_t) : m_Push([](ArgStore& s) { s.push_back(std::string_view{}); }) {}  // NOLINT
        FormatArg(const char* text)
            : FormatArg(text ? FormatArg(std::string(text)) : FormatArg(nullptr)) {}  // NOLINT
        FormatArg(std::string_view text) : FormatArg(std::string(text)) {}            // NOLINT
        FormatArg(std::string text)                                                   // NOLINT
            : m_Push([t = std::move(text)](ArgStore& s) { s.push_back(t); }) {}
        template <typename T>
        requires(!std::is_convertible_v<const T&, std::string_view> &&
                 !std::is_same_v<std::remove_cvref_t<T>, std::vector<FormatArg>> &&
                 fmt::is_formattable<T>::value) FormatArg(const T& value)
            : m_Push([value](ArgStore& s) { s.push_back(value); }) {}  // NOLINT

        void PushTo(ArgStore& store) const { m_Push(store); }

    private:
        std::function<void(ArgStore&)> m_Push;
    };

private:
    template <typename P>
    static constexpr bool ArgArrayPointer =
        std::is_same_v<P, std::nullptr_t> || std::is_same_v<P, const std::vector<FormatArg>*> ||
        std::is_same_v<P, std::vector<FormatArg>*>;

public:
    // The composite format: {0}, {1}, {2} name the arguments by position, {{ and }} are literal braces,
    // and a placeholder may carry fmt's format specifier ({0:>5}). A null format raises "Format is invalid.";
    // a null argument array raises "Args is invalid."; a malformed format or a placeholder without an
    // argument raises FormatError. Formats into one shared builder: main thread only.
    static std::string Format(const char* format, const FormatArg& arg0);
    static std::string Format(const char* format, const FormatArg& arg0, const FormatArg& arg1);
    static std::string Format(const char* format, const FormatArg& arg0, const FormatArg& arg1,
                              const FormatArg& arg2);
    // The array form takes a pointer so an absent array can be told apart. Constrained so that a
    // literal 0 argument is the number 0, not a null array.
    template <typename P>
    requires ArgArrayPointer<P>
    static std::string Format(const char* format, P args) { return FormatArray(CheckFormat(format), args); }
    static std::string Format(const char* format, const std::vector<FormatArg>& args);
    static std::string Format(std::string_view format, const FormatArg& arg0);
    static std::string Format(std::string_view format, const FormatArg& arg0, const FormatArg& arg1);
    static std::string Format(std::string_view format, const FormatArg& arg0, const FormatArg& arg1,
                              const FormatArg& arg2);
    template <typename P>
    requires ArgArrayPointer<P>
    static std::string Format(std::string_view format, P args) { return FormatArray(format, args); }
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);

    // The lines of text; a break is "\r", "\n" or "\r\n" and is not part of the line. A break at the
    // very end adds no empty line; empty or null text gives no lines.
    static std::vector<std::string> SplitToLines(const char* text);
    static std::vector<std::string> SplitToLines(std::string_view text);

    // The type's name, or that name + "." + name (a null or empty name gives the bare type name).
    // Names read as the game's code spells them: "int", "uint", "string", "List<int>", "Player".
    // A null type raises "Type is invalid.".
    static std::string GetFullName(const std::type_info* type, const char* name);
    static std::string GetFullName(const std::type_info* type, std::string_view name);
    template <typename T>
    static std::string GetFullName(const char* name) {
        return GetFullName(&typeid(T), name);
    }
    template <typename T>
    static std::string GetFullName(std::string_view name) {
        return GetFullName(&typeid(T), name);
    }

    // "m_PlayerName" -> "Player Name", "UIRoot" -> "UI Root", "score" -> "score"; null gives "".
    static std::string FieldNameForDisplay(const char* fieldName);
    static std::string FieldNameForDisplay(std::string_view fieldName);

private:
    static const char* CheckFormat(const char* format);
    static std::string FormatArray(std::string_view format, const std::vector<FormatArg>* args);
    static std::string FormatCore(std::string_view format, const FormatArg* const* args, std::size_t count);
    static std::string FormatVector(std::string_view format, const std::vector<FormatArg>& args);
    static std::string JoinFullName(const std::string& typeName, std::string_view name);
};

}  // namespace pellora
