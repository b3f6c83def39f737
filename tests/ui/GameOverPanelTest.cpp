// The game-over panel: its labels and badge, what it saves, and the two reloads.
#include <algorithm>
#include <functional>

#include "platform/locale/Catalog.h"
#include "ui/PanelTestSupport.h"

namespace pellora::test {
namespace {

// Adds the one step these tests share: ending a run the way the game does, through broadcasts, so
// that scoring, saving and the panel run for real. Whatever a test wants in the save must be
// stored before the scene loads and before EndRun, as the new totals are expected in storage right
// after it.
class GameOverPanelTest : public PanelSceneTest {
protected:
    // A run of the given score and diamonds ends.
    void EndRun(int score, int diamonds) {
        // AddScore carries no amount, so a score of 51 takes 51 broadcasts; diamonds are added
        // likewise.
        for (int i = 0; i < score; ++i) EventCenter::Broadcast(EventDefine::AddScore);
        for (int i = 0; i < diamonds; ++i) EventCenter::Broadcast(EventDefine::AddDiamond);
        // The flag is raised before the panel is asked for, so whatever answers the broadcast
        // already finds the run over.
        Game().IsGameOver = true;
        EventCenter::Broadcast(EventDefine::ShowGameOverPanel);
        Frames(1);
    }
};

TEST_F(GameOverPanelTest, LabelsBadgeAndSavedTotals) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> scores;
        int score;
        bool badge;
        const char* best;
        std::vector<std::int32_t> saved;
    };
    // The badge needs a score above the old best: 50 against 50 earns none, 51 does. The saved
    // list keeps three scores, so the lowest drops out: a tie at 50 pushes out the 10 and leaves
    // 50, 50, 20, and 15 takes the place of the 10 in the last case.
    const Case cases[] = {
        {"first run", {0, 0, 0}, 0, false, "Best score  0", {0, 0, 0}},
        {"a tie", {50, 20, 10}, 50, false, "Best score  50", {50, 50, 20}},
        {"a new best", {50, 20, 10}, 51, true, "Best score  51", {51, 50, 20}},
        {"below the best", {50, 20, 10}, 15, false, "Best score  50", {50, 20, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved s;
        s.scores = c.scores;
        Save(s);
        Load(true);
        EndRun(c.score, 4);
        EXPECT_TRUE(Active("GameOverPanel"));
        EXPECT_EQ(Active("GameOverPanel/Card/img_New"), c.badge);
        EXPECT_EQ(TextAt("GameOverPanel/Card/txt_BestScore"), c.best);
        EXPECT_EQ(TextAt("GameOverPanel/Card/txt_Score"), std::to_string(c.score));
        EXPECT_EQ(TextAt("GameOverPanel/Card/Diamond/txt_AddDiamondCount"), "+4");
        auto kept = Stored().GetBestScoreArr().value();
        std::sort(kept.begin(), kept.end(), std::greater<>());  // stored in any order
        EXPECT_EQ(kept, c.saved);
        // Four diamonds on top of the ten the save starts with.
        EXPECT_EQ(Stored().GetDiamondCount(), 14);
    }
}

// The label keeps its source text in every language and is translated where it is drawn, so a
// change of language shows at once and the label's text never holds another language's words.
TEST_F(GameOverPanelTest, TheBestScoreLabelKeepsItsSourceTextAndShowsItsTranslation) {
    Catalog::Load(PELLORA_LOCALE_DIR, "zh");
    Load(true);
    EndRun(7, 0);
    Text& label = *At("GameOverPanel/Card/txt_BestScore").GetComponent<Text>();
    EXPECT_EQ(label.GetText(), "Best score  7");
    EXPECT_EQ(label.DisplayText(), "最高分  7");
    // No frame runs between the change of language and the check, which shows that the translation
    // is looked up on request and not stored in the label.
    Catalog::Load(PELLORA_LOCALE_DIR, "en");
    EXPECT_EQ(label.DisplayText(), "Best score  7");
    // The catalog is static and would otherwise stay loaded for later tests. The checks above are
    // EXPECTs, so a failed one still gets here.
    Catalog::Unload();
}

TEST_F(GameOverPanelTest, ARunWithoutDiamondsShowsPlusZero) {
    Load(true);
    EndRun(3, 0);
    EXPECT_EQ(TextAt("GameOverPanel/Card/Diamond/txt_AddDiamondCount"), "+0");
    EXPECT_EQ(Stored().GetDiamondCount(), 10);
}

TEST_F(GameOverPanelTest, RestartReloadsIntoARunAndHomeIntoTheMenu) {
    struct Case {
        const char* button;
        bool again;
        const char* visible;
    };
    Load(true);
    // Both passes use one engine: the second ends the run that Restart began, so the order of the
    // two cases matters, and the load count is compared with its value just before the click.
    for (const Case& c : {Case{"btn_Restart", true, "GamePanel"}, Case{"btn_Home", false, "MainPanel"}}) {
        SCOPED_TRACE(c.button);
        EndRun(2, 0);
        const int loads = engine->sceneLoadCount();
        Click(c.button, 2);
        EXPECT_EQ(engine->sceneLoadCount(), loads + 1);
        EXPECT_EQ(GameData::IsAgainGame, c.again);
        EXPECT_EQ(Visible(), nlohmann::ordered_json::array({c.visible}));
        EXPECT_EQ(Game().IsGameStarted, c.again);
    }
}

TEST_F(GameOverPanelTest, TheRankingOpensOverThePanelAndClosesBackToIt) {
    Load(true);
    EndRun(7, 0);
    Click("btn_Rank", 20);
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"GamePanel", "GameOverPanel", "RankPanel"}));
    // The run's 7 is already in the ranking, since the score is saved when the run ends and not
    // when the panel is left.
    EXPECT_EQ(TextAt("RankPanel/ScoreList/Rank1/txt_Scores"), "7");
    Click("btn_Close", 30);
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"GamePanel", "GameOverPanel"}));
}

}  // namespace
}  // namespace pellora::test
