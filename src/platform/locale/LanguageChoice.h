#pragma once
// Which of the interface's languages a run speaks: the command line's choice, else the locale
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG, as gettext reads them), else English. A Chinese
// locale of Taiwan, Hong Kong or Macau, or of the Traditional script ("zh_TW", "zh_HK.UTF-8",
// "zh_MO", "zh_Hant", "zh-Hant-HK"), means Traditional Chinese; any other ("zh", "zh_CN",
// "zh_SG", "zh_Hans_HK") Simplified.
#include <functional>
#include <string>

namespace pellora {

class LanguageChoice {
public:
    static constexpr const char* kEnglish = "en";
    static constexpr const char* kChinese = "zh";
    static constexpr const char* kTraditionalChinese = "zh-Hant";

    // The environment as a lookup (null when a variable is unset), so tests need not change theirs.
    using Environment = std::function<const char*(const char* name)>;

    // "en", "zh" or "zh-Hant". `option` is the command line's value, empty when not given.
    static std::string Choose(const std::string& option, const Environment& env);
    static std::string Choose(const std::string& option);

    // Whether `value` is one of the languages (the command line's check).
    static bool IsKnown(const std::string& value);
};

}  // namespace pellora
