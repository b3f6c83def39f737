#include "tools/TextUtil.h"

#include <cstdint>
#include <iterator>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Errors.h"

namespace pellora {

namespace {

fmt::memory_buffer& CachedStringBuilder() {
    static fmt::memory_buffer s_CachedStringBuilder = [] {
        fmt::memory_buffer b;
        b.reserve(1024);
        return b;
    }();
    return s_CachedStringBuilder;
}

// Set while the shared builder is being filled. A nested Format (an argument whose formatter formats
// again) gets a buffer of its own instead of overwriting the outer call's text.
bool s_BuilderInUse = false;

class BuilderLease {
public:
    BuilderLease() : m_Shared(!s_BuilderInUse) {
        if (m_Shared) s_BuilderInUse = true;
    }
    ~BuilderLease() {
        if (m_Shared) s_BuilderInUse = false;
    }
    BuilderLease(const BuilderLease&) = delete;
    BuilderLease& operator=(const BuilderLease&) = delete;
    fmt::memory_buffer& Buffer() { return m_Shared ? CachedStringBuilder() : m_Own; }

private:
    bool m_Shared;
    fmt::memory_buffer m_Own;
};

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Runtime type names that agree with TypeName<T>() for the types it names specially.
const std::unordered_map<std::type_index, std::string>& BuiltinNames() {
    static const std::unordered_map<std::type_index, std::string> names = {
        {typeid(bool), TypeName<bool>()},
        {typeid(char), TypeName<char>()},
        {typeid(std::int8_t), TypeName<std::int8_t>()},
        {typeid(std::uint8_t), TypeName<std::uint8_t>()},
        {typeid(std::int16_t), TypeName<std::int16_t>()},
        {typeid(std::uint16_t), TypeName<std::uint16_t>()},
        {typeid(int), TypeName<int>()},
        {typeid(unsigned), TypeName<unsigned>()},
        {typeid(long), TypeName<long>()},
        {typeid(unsigned long), TypeName<unsigned long>()},
        {typeid(long long), TypeName<long long>()},
        {typeid(unsigned long long), TypeName<unsigned long long>()},
        {typeid(float), TypeName<float>()},
        {typeid(double), TypeName<double>()},
        {typeid(std::string), TypeName<std::string>()},
        {typeid(void), TypeName<void>()},
    };
    return names;
}

}  // namespace

const char* TextUtil::CheckFormat(const char* format) {
    if (!format) throw Exception("Format is invalid.");
    return format;
}

std::string TextUtil::FormatCore(std::string_view format, const FormatArg* const* args, std::size_t count) {
    ArgStore store;
    store.reserve(count, count);
    for (std::size_t i = 0; i < count; ++i) args[i]->PushTo(store);
    BuilderLease lease;
    fmt::memory_buffer& builder = lease.Buffer();
    builder.clear();
    try {
        fmt::vformat_to(fmt::appender(builder), fmt::string_view(format.data(), format.size()), store);
    } catch (const fmt::format_error& e) {
        throw FormatError(std::string("Input string was not in a correct format: ") + e.what());
    }
    return fmt::to_string(builder);
}

std::string TextUtil::FormatVector(std::string_view format, const std::vector<FormatArg>& args) {
    std::vector<const FormatArg*> pointers;
    pointers.reserve(args.size());
    for (const auto& a : args) pointers.push_back(&a);
    return FormatCore(format, pointers.data(), pointers.size());
}

std::string TextUtil::Format(const char* format, const FormatArg& arg0) {
    return Format(std::string_view(CheckFormat(format)), arg0);
}
std::string TextUtil::Format(const char* format, const FormatArg& arg0, const FormatArg& arg1) {
    return Format(std::string_view(CheckFormat(format)), arg0, arg1);
}
std::string TextUtil::Format(const char* format, const FormatArg& arg0, const FormatArg& arg1,
                             const FormatArg& arg2) {
    return Format(std::string_view(CheckFormat(format)), arg0, arg1, arg2);
}
std::string TextUtil::Format(const char* format, const std::vector<FormatArg>& args) {
    return Format(std::string_view(CheckFormat(format)), args);
}

std::string TextUtil::Format(std::string_view format, const FormatArg& arg0) {
    const FormatArg* args[] = {&arg0};
    return FormatCore(format, args, 1);
}
std::string TextUtil::Format(std::string_view format, const FormatArg& arg0, const FormatArg& arg1) {
    const FormatArg* args[] = {&arg0, &arg1};
    return FormatCore(format, args, 2);
}
std::string TextUtil::Format(std::string_view format, const FormatArg& arg0, const FormatArg& arg1,
                             const FormatArg& arg2) {
    const FormatArg* args[] = {&arg0, &arg1, &arg2};
    return FormatCore(format, args, 3);
}
std::string TextUtil::FormatArray(std::string_view format, const std::vector<FormatArg>* args) {
    if (!args) throw Exception("Args is invalid.");
    return FormatVector(format, *args);
}
std::string TextUtil::Format(std::string_view format, const std::vector<FormatArg>& args) {
    return FormatVector(format, args);
}

std::vector<std::string> TextUtil::SplitToLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

std::string TextUtil::GetFullName(const std::type_info* type, std::string_view name) {
    if (!type) throw Exception("Type is invalid.");
    const auto& builtins = BuiltinNames();
    auto it = builtins.find(std::type_index(*type));
    return JoinFullName(it != builtins.end() ? it->second : ReadableTypeName(*type), name);
}

std::string TextUtil::JoinFullName(const std::string& typeName, std::string_view name) {
    if (name.empty()) return typeName;
    return Format("{0}.{1}", typeName, name);
}

std::string TextUtil::FieldNameForDisplay(std::string_view fieldName) {
    if (fieldName.empty()) return {};
    if (fieldName.starts_with("m_")) fieldName.remove_prefix(2);
    // A capital that follows a small letter or precedes one starts a word.
    std::string spaced;
    spaced.reserve(fieldName.size() * 2);
    for (std::size_t i = 0; i < fieldName.size(); ++i) {
        char c = fieldName[i];
        if (IsUpper(c) &&
            ((i > 0 && IsLower(fieldName[i - 1])) || (i + 1 < fieldName.size() && IsLower(fieldName[i + 1]))))
            spaced += ' ';
        spaced += c;
    }
    std::size_t first = 0;
    while (first < spaced.size() && IsSpace(spaced[first])) ++first;
    return spaced.substr(first);
}

}  // namespace pellora
