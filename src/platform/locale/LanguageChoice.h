#pragma once
// Which of the interface's languages a run speaks: the command line's choice, else the locale
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG, as gettext reads them), else English. Any Chinese
// locale ("zh", "zh_CN.UTF-8", "zh_TW") means Simplified Chinese, the one Chinese we have.
#include <functional>
#include <string>

namespace pellora {

class LanguageChoice {
public:
    static constexpr const char* kEnglish = "en";
    static constexpr const char* kChinese = "zh";

    // The environment as a lookup (null when a variable is unset), so tests need not change theirs.
    using Environment = std::function<const char*(const char* name)>;

    // "en" or "zh". `option` is the command line's value ("en", "zh"), empty when not given.
    static std::string Choose(const std::string& option, const Environment& env);
    static std::string Choose(const std::string& option);

    // Whether `value` is one of the languages (the command line's check).
    static bool IsKnown(const std::string& value);
};

}  // namespace pellora
