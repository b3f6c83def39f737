/*
 * Demangles a type's name, removes anonymous-namespace markers, then drops the remaining
 * qualifiers.
 */
#include "platform/engine/TypeName.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace pellora {

namespace {
// Removes every "ns::" qualifier while leaving template arguments readable.
std::string StripNamespaces(const std::string& name) {
    // An identifier waits in token until the next character shows whether it was a qualifier:
    // "a::Box<b::Item>" becomes "Box<Item>".
    std::string out;
    std::string token;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            token.clear();
            ++i;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            token += c;
            continue;
        }
        out += token;
        token.clear();
        out += c;
    }
    out += token;
    return out;
}
}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the std::free deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Must come before StripNamespaces, which drops only the identifier right before "::" and
    // would leave "(anonymous namespace)" in the text.
    for (const char* anon : {"(anonymous namespace)::", "{anonymous}::"})
        for (size_t at; (at = name.find(anon)) != std::string::npos;) name.erase(at, std::strlen(anon));
    return StripNamespaces(name);
}

}  // namespace pellora
