#include "platform/locale/LanguageChoice.h"

#include <cstdlib>
#include <string_view>

namespace pellora {

namespace {
// The language part of a locale name: "zh_CN.UTF-8@x" -> "zh" (BCP 47's "zh-TW" too).
std::string_view LanguageOf(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_-.@"));
}

// Whether a Chinese locale's script or region is one that writes Traditional characters:
// "zh_TW", "zh_HK", "zh_MO", "zh_Hant", "zh-Hant-HK"; an explicit "Hans" is Simplified.
bool Traditional(std::string_view locale) {
    std::string_view rest = locale.substr(0, locale.find_first_of(".@"));
    bool traditional = false;
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of("_-");
        const std::string_view part = rest.substr(0, cut);
        if (part == "Hans") return false;
        traditional |= part == "Hant" || part == "TW" || part == "HK" || part == "MO";
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return traditional;
}

// "en", "zh" or "zh-Hant" for a locale naming one of them, else empty.
std::string Known(std::string_view locale) {
    std::string_view language = LanguageOf(locale);
    if (language == LanguageChoice::kChinese)
        return Traditional(locale) ? LanguageChoice::kTraditionalChinese : LanguageChoice::kChinese;
    if (language == LanguageChoice::kEnglish) return LanguageChoice::kEnglish;
    return {};
}

bool Set(const char* value) {
    return value && *value;
}
}  // namespace

bool LanguageChoice::IsKnown(const std::string& value) {
    return value == kEnglish || value == kChinese || value == kTraditionalChinese;
}

std::string LanguageChoice::Choose(const std::string& option, const Environment& env) {
    if (IsKnown(option)) return option;
    // LANGUAGE is a list of preferences ("fr:zh_CN:en"): its first language we speak wins; when it
    // names none of them the locale decides, as with gettext.
    if (const char* list = env("LANGUAGE"); Set(list)) {
        std::string_view rest(list);
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            if (std::string known = Known(rest.substr(0, colon)); !known.empty()) return known;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // The first of these that is set is the locale of messages; one we do not speak gets English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* locale = env(name); Set(locale)) {
            std::string known = Known(locale);
            return known.empty() ? kEnglish : known;
        }
    return kEnglish;
}

std::string LanguageChoice::Choose(const std::string& option) {
    return Choose(option, [](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace pellora
