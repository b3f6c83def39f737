/*
 * Runs the choice of interface language over a table of option values and locale environments.
 * Each row gives both inputs and the expected result, one of "en", "zh" and "zh-Hant". The
 * environment is a map reached through a lookup function, so a row sets its variables without
 * touching those of the process. A single loop puts every row through the same call, and a failure
 * names its row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/locale/LanguageChoice.h"

namespace pellora::test {
namespace {

TEST(LanguageChoice, TheOptionThenTheLocaleVariablesInGettextsOrderThenEnglish) {
    struct Case {
        const char* why;
        std::string option;
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // Rows about precedence set variables to conflicting languages, since only a conflict shows
    // which one was used: with LC_MESSAGES zh_CN and LANG en_US, "zh" can come only from
    // LC_MESSAGES.
    const Case cases[] = {
        {"nothing set", "", {}, "en"},
        {"the option wins over the locale", "en", {{"LANG", "zh_CN.UTF-8"}}, "en"},
        {"the option alone", "zh", {}, "zh"},
        {"LANG zh_CN", "", {{"LANG", "zh_CN.UTF-8"}}, "zh"},
        {"a plain zh is Simplified Chinese", "", {{"LANG", "zh"}}, "zh"},
        {"the option zh-Hant", "zh-Hant", {{"LANG", "zh_CN.UTF-8"}}, "zh-Hant"},
        {"zh_TW", "", {{"LC_MESSAGES", "zh_TW.UTF-8"}}, "zh-Hant"},
        {"zh_HK", "", {{"LANG", "zh_HK.UTF-8"}}, "zh-Hant"},
        {"zh_MO", "", {{"LANG", "zh_MO"}}, "zh-Hant"},
        {"the Traditional script", "", {{"LANG", "zh_Hant"}}, "zh-Hant"},
        {"the Traditional script in LANGUAGE, BCP 47 style", "", {{"LANGUAGE", "zh-Hant-HK:en"}}, "zh-Hant"},
        {"Singapore writes Simplified", "", {{"LANG", "zh_SG.UTF-8"}}, "zh"},
        {"the Simplified script named in Hong Kong", "", {{"LANG", "zh_Hans_HK"}}, "zh"},
        {"a TW modifier is no region", "", {{"LANG", "zh_CN.UTF-8@TW"}}, "zh"},
        {"LC_ALL before LC_MESSAGES and LANG",
         "",
         {{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "zh_CN"}, {"LANG", "zh_CN"}},
         "en"},
        {"LC_MESSAGES before LANG", "", {{"LC_MESSAGES", "zh_CN"}, {"LANG", "en_US"}}, "zh"},
        {"an empty variable is unset", "", {{"LC_ALL", ""}, {"LANG", "zh_CN"}}, "zh"},
        {"a locale we do not speak is English", "", {{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "zh_CN"}}, "en"},
        {"C is English", "", {{"LANG", "C.UTF-8"}}, "en"},
        {"LANGUAGE before the locale", "", {{"LANGUAGE", "zh_CN:en"}, {"LC_ALL", "en_US.UTF-8"}}, "zh"},
        {"LANGUAGE: its first language we speak", "", {{"LANGUAGE", "fr:de:zh_CN:en"}}, "zh"},
        {"LANGUAGE with none we speak leaves it to the locale",
         "",
         {{"LANGUAGE", "fr:de"}, {"LANG", "zh_CN.UTF-8"}},
         "zh"},
        {"a modifier", "", {{"LANG", "zh_CN.UTF-8@pinyin"}}, "zh"},
        {"a language that only starts like zh", "", {{"LANG", "zha_CN"}}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Answers as getenv does: null for a name the row leaves out, but an empty string for one
        // set to "". The row about an empty LC_ALL needs that difference.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LanguageChoice::Choose(c.option, env), c.expected);
    }
}

}  // namespace
}  // namespace pellora::test
