#include "platform/locale/LanguageChoice.h"

#include <cstdlib>
#include <string_view>

namespace pellora {

namespace {
// The language part of a locale name: "zh_CN.UTF-8@x" -> "zh".
std::string_view LanguageOf(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

// "en" or "zh" for a locale naming one of them, else empty.
std::string Known(std::string_view locale) {
    std::string_view language = LanguageOf(locale);
    if (language == LanguageChoice::kChinese) return LanguageChoice::kChinese;
    if (language == LanguageChoice::kEnglish) return LanguageChoice::kEnglish;
    return {};
}

bool Set(const char* value) {
    return value && *value;
}
}  // namespace

bool LanguageChoice::IsKnown(const std::string& value) {
    return value == kEnglish || value == kChinese;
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
