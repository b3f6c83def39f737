// Every screen in each language, as a player walks through them (tests/fixtures/ui/walk.txt, a run
// stopped at each screen): each visible label is in that language alone, and a label of each
// screen shows its translation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/ProgramRun.h"
#include "support/ScriptCheck.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(LanguageWalk, EveryScreenShowsEveryLabelInTheChosenLanguage) {
    struct Stop {
        const char* seconds;
        const char* visible;  // the report's "visible", as JSON
        const char* label;    // a label of that screen
        const char* en;
        const char* zh;
    };
    const Stop stops[] = {
        {"0.2", "[]", "btn_Login/Label", "Log in", "登录"},
        {"1.9", R"(["GamePanel"])", "GamePanel/TapHint/Left/txt_Tap", nullptr, nullptr},
        {"3.8", R"(["GamePanel"])", "GamePanel/Paused/txt_Paused", nullptr, nullptr},
        {"6.4", R"(["GamePanel","GameOverPanel"])", "GameOverPanel/Card/txt_BestScore", "Best score  4",
         "最高分  4"},
        // A first run's score is a new best: its badge's word is a label too.
        {"6.4", R"(["GamePanel","GameOverPanel"])", "GameOverPanel/Card/img_New/txt_New", "NEW", "新纪录"},
        {"7.2", R"(["GamePanel","GameOverPanel","RankPanel"])", "RankPanel/ScoreList/txt_Tip",
         "Tap anywhere to close", "点击任意处关闭"},
        {"9.4", R"(["ShopPanel"])", "ShopPanel/txt_Name", "Pip", "小豆"},
        {"10.8", R"(["ShopPanel","Hint"])", "Hint/txt_Hint", "Not enough diamonds", "钻石不足"},
        {"12.8", R"(["MainPanel","ResetPanel"])", "ResetPanel/Dialog/txt_Question", "Reset all data?",
         "重置所有数据？"},
    };
    const std::string script = std::string(PELLORA_TEST_FIXTURES) + "/ui/walk.txt";
    for (const char* language : {"en", "zh"}) {
        for (const Stop& stop : stops) {
            SCOPED_TRACE(std::string(language) + " at " + stop.seconds + " s");
            TempDir dir;
            ProgramResult r =
                RunProgram(dir.path(), std::string("--headless --seed 3 --lang ") + language + " --seconds " +
                                           stop.seconds + " --input \"" + script + "\" --report -");
            ASSERT_EQ(r.status, 0) << r.err;
            const auto ui = nlohmann::json::parse(r.out)["ui"];
            EXPECT_EQ(ui["language"], language);
            EXPECT_EQ(ui["visible"], nlohmann::json::parse(stop.visible));
            ASSERT_TRUE(ui["texts"].contains(stop.label)) << ui["texts"].dump();
            const std::string shown = ui["texts"][stop.label];
            EXPECT_FALSE(shown.empty());
            const char* expected = std::string(language) == "en" ? stop.en : stop.zh;
            if (expected) {
                EXPECT_EQ(shown, expected);
            }
            for (const auto& [path, text] : ui["texts"].items())
                EXPECT_TRUE(InOneLanguage(text.get<std::string>(), language)) << path << ": " << text;
        }
    }
}

}  // namespace
}  // namespace pellora::test
