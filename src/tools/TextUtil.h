#pragma once
// Text helpers: composite formatting with positional placeholders, line splitting, type-qualified
// names and readable field names.
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/TypeName.h"
#include "tools/CompositeFormat.h"

namespace pellora {

class TextUtil {
public:
    // One argument of a composite format (see CompositeFormat.h).
    using FormatArg = pellora::FormatArg;

private:
    template <typename P>
    static constexpr bool ArgArrayPointer =
        std::is_same_v<P, std::nullptr_t> || std::is_same_v<P, const std::vector<FormatArg>*> ||
        std::is_same_v<P, std::vector<FormatArg>*>;

public:
    // The composite format (CompositeFormat.h): {0}, {1}, {2} name the arguments by position, with an
    // optional alignment and format string ("{0,5}", "{0,-8:F2}", "{1:D3}"); {{ and }} are literal
    // braces. A null format raises "Format is invalid."; a null argument array raises "Args is
    // invalid."; a malformed format or a placeholder without an argument raises FormatError. Formats
    // into one shared builder: main thread only.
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
