// The interface's language from outside: --lang, else the locale, else English; the report's "ui"
// names it and its labels show in it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(LanguageOption, TheReportNamesTheLanguageChosenByOptionOrLocale) {
    struct Case {
        const char* args;
        const char* env;
        const char* language;
        const char* login;  // the login button's label
    };
    // No locale variable leaks in from the test's own environment.
    const std::string clean = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ";
    const Case cases[] = {
        {"", "", "en", "Log in"},
        {"--lang zh", "", "zh", "登录"},
        {"", "LANG=zh_CN.UTF-8", "zh", "登录"},
        {"", "LANGUAGE=fr:zh LANG=en_US.UTF-8", "zh", "登录"},
        {"--lang en", "LC_ALL=zh_CN.UTF-8", "en", "Log in"},
        {"", "LC_ALL=de_DE.UTF-8", "en", "Log in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.env);
        TempDir dir;
        ProgramResult r = RunProgram(dir.path(), std::string("--headless --frames 2 --report - ") + c.args,
                                     "", clean + c.env);
        ASSERT_EQ(r.status, 0) << r.err;
        auto ui = nlohmann::json::parse(r.out)["ui"];
        EXPECT_EQ(ui["language"], c.language);
        EXPECT_EQ(ui["texts"]["btn_Login/Label"], c.login);
    }
}

TEST(LanguageOption, AnUnknownLanguageIsAUsageError) {
    TempDir dir;
    ProgramResult r = RunProgram(dir.path(), "--headless --frames 1 --lang fr");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--lang"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pellora::test
