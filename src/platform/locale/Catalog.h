#pragma once
// The interface's language: one gettext message catalog at a time. The system's own texts, as they
// stand in code, scenes and events, are the catalog's source strings; only what a player sees is
// translated. Compiled catalogs live in DIR/<language>/LC_MESSAGES/pellora.mo (gettext's layout)
// and are read into a table (MoTable), which needs no locale installed on the system: the
// interface uses neither contexts nor plural forms, so a general gettext library (and the ICU it
// brings, several milliseconds of loading at every start) would buy nothing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pellora {

class Catalog {
public:
    static constexpr const char* kDomain = "pellora";

    // The catalog file of `language` under `dir`.
    static std::filesystem::path File(const std::filesystem::path& dir, const std::string& language);
    // Makes `language` the interface's language, reading its catalog from `dir`. Throws IOError
    // when the catalog is missing, cannot be read or is damaged (see MoFile); the language in use
    // then stays as it was.
    static void Load(const std::filesystem::path& dir, const std::string& language);
    // Back to the source strings, with no language.
    static void Unload();

    // The language in use ("en", "zh"), empty when none is loaded.
    static const std::string& Language();
    // The translation of `source`, or `source` itself when the catalog has none (numbers, names).
    // A source that is a known text followed by digits shows as that text's translation followed
    // by the same digits.
    static std::string Translate(std::string_view source);
    // Whether the catalog in use has a translation of `source`.
    static bool Has(std::string_view source);
    // Changes whenever the language does, so cached translations know when to look again.
    static std::uint64_t Generation();
};

// A text as the player sees it.
inline std::string Tr(std::string_view source) {
    return Catalog::Translate(source);
}
// Marks a source string that is translated later, where it is shown (an event's payload, a toast).
constexpr const char* N_(const char* source) {
    return source;
}

}  // namespace pellora
