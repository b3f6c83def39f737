/*
 * Builds formatted text, splits text into lines and makes type and field names readable. The
 * Format overloads reduce their arguments to an array of pointers and meet in FormatCore, which
 * fills one shared buffer under a BuilderLease and copies the result out. Type names are parsed
 * into a TypeNode tree, respelled by Rewrite and, when a member name is given, joined to it
 * through Format, so GetFullName can use the shared buffer as well.
 */
#include "tools/TextUtil.h"

#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "platform/engine/Errors.h"
#include "tools/WhiteSpace.h"

namespace pellora {

namespace {

// The buffer is created on first use and lives until the program ends. Clearing it keeps its
// capacity, so later calls reuse the memory already reserved.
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

// Decides once, in the constructor, whether this call owns the shared buffer. The outermost lease
// sets the flag and clears it again; a nested lease finds it set, uses m_Own and leaves the flag
// alone. Because the release is in the destructor, a FormatError thrown while formatting also
// frees the shared buffer.
class BuilderLease {
public:
    BuilderLease() : m_Shared(!s_BuilderInUse) {
        if (m_Shared) s_BuilderInUse = true;
    }
    ~BuilderLease() {
        if (m_Shared) s_BuilderInUse = false;
    }
    // A copy would clear the flag in its own destructor while the first lease was still filling
    // the buffer.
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

// A demangled type name as a tree: head<args...>tail ("vector<int, allocator<int> >", "char const*").
struct TypeNode {
    // For a type without template arguments the whole text is here, so "char const*" is one head
    // with an empty tail.
    std::string head;
    std::vector<TypeNode> args;
    // Kept apart from args so that Rewrite can tell a plain name from a template without looking
    // at the list.
    bool isTemplate = false;
    // What follows the closing '>', such as "*" or "const*".
    std::string tail;
};

// Reads one type at pos, up to a ',' or '>' of the enclosing level; false when the brackets do not match.
bool ParseType(std::string_view s, std::size_t& pos, TypeNode& node) {
    // Recursive descent: "vector<int, allocator<int> >" gives head "vector", then one call for
    // "int" that stops at the comma and one for "allocator<int>" that stops at the outer '>'. The
    // caller steps over the delimiter, so pos is left on it.
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] != '<' && s[pos] != ',' && s[pos] != '>') ++pos;
    node.head = std::string(WhiteSpace::Trim(s.substr(start, pos - start)));
    if (pos < s.size() && s[pos] == '<') {
        node.isTemplate = true;
        ++pos;
        for (;;) {
            // The child is appended before it is parsed, so a template node has at least one
            // argument and Rewrite may call args.front(). The reference to it stays valid because
            // the recursion grows the child's own list, not this one.
            node.args.emplace_back();
            if (!ParseType(s, pos, node.args.back())) return false;
            if (pos >= s.size()) return false;
            // The nested call stopped at ',' or '>', the end of text having been ruled out above.
            // A comma goes round for the next argument.
            if (s[pos++] == '>') break;
        }
        const std::size_t tailStart = pos;
        while (pos < s.size() && s[pos] != ',' && s[pos] != '>') ++pos;
        node.tail = std::string(WhiteSpace::Trim(s.substr(tailStart, pos - tailStart)));
    }
    return true;
}

// The names the game's code gives the built-in and library types (as TypeName<T>() spells them).
std::string Rewrite(const TypeNode& node) {
    // Names missing here, such as "int" or "float", pass through unchanged. The lookup needs the
    // exact spelling of the whole head.
    static const std::unordered_map<std::string, std::string> kBuiltins = {
        {"signed char", "sbyte"},    {"unsigned char", "byte"},   {"unsigned short", "ushort"},
        {"unsigned int", "uint"},    {"unsigned long", "ulong"},  {"long long", "long"},
        {"unsigned long long", "ulong"},
    };
    // Pointer and reference marks stay attached while words get a space: "*" gives "List<int>*",
    // "const*" gives "List<int> const*".
    const std::string tail = node.tail.empty() ? "" : (node.tail[0] == '*' || node.tail[0] == '&' ? "" : " ") + node.tail;
    if (!node.isTemplate) {
        auto it = kBuiltins.find(node.head);
        return it != kBuiltins.end() ? it->second : node.head;
    }
    // Keeps the element type and drops the allocator argument.
    if (node.head == "vector") return "List<" + Rewrite(node.args.front()) + ">" + tail;
    if (node.head == "basic_string" && node.args.front().head == "char" && !node.args.front().isTemplate)
        return "string" + tail;
    std::string out = node.head + "<";
    // Other templates keep their full argument list, each one rewritten in turn: "map<int,
    // unsigned int>" becomes "map<int, uint>".
    for (std::size_t i = 0; i < node.args.size(); ++i) out += (i ? ", " : "") + Rewrite(node.args[i]);
    return out + ">" + tail;
}

std::string GameTypeName(const std::type_info& type) {
    const std::string readable = ReadableTypeName(type);
    TypeNode root;
    std::size_t pos = 0;
    // Falls back to the unchanged name when the parse fails or stops early. In "A<int>::B<int>"
    // the tail after the first '>' ends at the second one, so pos is short of the end.
    if (!ParseType(readable, pos, root) || pos != readable.size()) return readable;
    return Rewrite(root);
}

}  // namespace

// Must run before a string_view is made from the pointer, since building one from null is
// undefined behaviour.
const char* TextUtil::CheckFormat(const char* format) {
    if (!format) throw Exception("Format is invalid.");
    return format;
}

std::string TextUtil::FormatCore(std::string_view format, const FormatArg* const* args, std::size_t count) {
    BuilderLease lease;
    fmt::memory_buffer& builder = lease.Buffer();
    // The shared buffer still holds the text of the previous call.
    builder.clear();
    CompositeFormat::AppendTo(builder, format, args, count);
    // The copy is made before the lease is destroyed, so no later call can overwrite the text
    // while it is being read.
    return fmt::to_string(builder);
}

// Collects addresses instead of copying the arguments; they stay valid because args outlives the
// call.
std::string TextUtil::FormatVector(std::string_view format, const std::vector<FormatArg>& args) {
    std::vector<const FormatArg*> pointers;
    pointers.reserve(args.size());
    for (const auto& a : args) pointers.push_back(&a);
    return FormatCore(format, pointers.data(), pointers.size());
}

std::string TextUtil::Format(const char* format, const FormatArg& arg0) {
    // The explicit string_view selects the overload that does the work; passing the pointer on
    // would call this one again.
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

std::vector<std::string> TextUtil::SplitToLines(const char* text) {
    return text ? SplitToLines(std::string_view(text)) : std::vector<std::string>{};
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
        // "a\r\n\nb" gives "a", then an empty line for the second break, then "b".
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
        // Takes "\r\n" as one break. The bounds test covers a "\r" that is the last character.
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

std::string TextUtil::GetFullName(const std::type_info* type, const char* name) {
    return GetFullName(type, name ? std::string_view(name) : std::string_view());
}

std::string TextUtil::GetFullName(const std::type_info* type, std::string_view name) {
    if (!type) throw Exception("Type is invalid.");
    return JoinFullName(GameTypeName(*type), name);
}

std::string TextUtil::JoinFullName(const std::string& typeName, std::string_view name) {
    if (name.empty()) return typeName;
    return Format("{0}.{1}", typeName, name);
}

std::string TextUtil::FieldNameForDisplay(const char* fieldName) {
    return fieldName ? FieldNameForDisplay(std::string_view(fieldName)) : std::string();
}

std::string TextUtil::FieldNameForDisplay(std::string_view fieldName) {
    if (fieldName.empty()) return {};
    if (fieldName.starts_with("m_")) fieldName.remove_prefix(2);
    // A capital that follows a small letter or precedes one starts a word.
    std::string spaced;
    // Enough for the worst case of one space before each character.
    spaced.reserve(fieldName.size() * 2);
    for (std::size_t i = 0; i < fieldName.size(); ++i) {
        char c = fieldName[i];
        if (IsUpper(c) &&
            ((i > 0 && IsLower(fieldName[i - 1])) || (i + 1 < fieldName.size() && IsLower(fieldName[i + 1]))))
            spaced += ' ';
        spaced += c;
    }
    // A first capital followed by a small letter also gets a space, as in "PlayerName"; it is
    // removed here.
    return std::string(WhiteSpace::TrimStart(spaced));
}

}  // namespace pellora
