// The ranking, the reset dialog and the hint banner: contents, timings of their animations, and
// what the reset writes.
#include "ui/PanelTestSupport.h"

namespace pellora::test {
namespace {

class OverlayPanelsTest : public PanelSceneTest {};

// The list is sorted from the highest and then cut or filled up to three rows: 1, 9, 3, 8, 5 shows
// 9, 8, 5, and a lone 7 shows 7, 0, 0.
TEST_F(OverlayPanelsTest, TheRankingShowsTheThreeBestScoresOrZeros) {
    struct Case {
        std::vector<std::int32_t> scores;
        std::vector<std::string> shown;
    };
    // A save may hold fewer or more scores (an older or newer version, an edited file).
    for (const Case& c : {Case{{20, 50, 30}, {"50", "30", "20"}}, Case{{0, 0, 0}, {"0", "0", "0"}},
                          Case{{7}, {"7", "0", "0"}}, Case{{1, 9, 3, 8, 5}, {"9", "8", "5"}}}) {
        Saved s;
        s.scores = c.scores;
        Save(s);
        Load();
        // Taken after the load, so that only errors raised by opening the ranking count.
        const auto errors = engine->errorCount();
        Click("btn_Rank", 20);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(TextAt("RankPanel/ScoreList/Rank" + std::to_string(i + 1) + "/txt_Scores"), c.shown[i]);
        EXPECT_EQ(engine->errorCount(), errors) << "nothing raised while showing";
    }
}

TEST_F(OverlayPanelsTest, OpenAndCloseFadeTheDimAndScaleTheBoxInAThirdOfASecond) {
    Load();
    // The dimming layer is itself the close button, so its image is the one that fades.
    Image& dim = ImageAt("RankPanel/btn_Close");
    Transform& box = At("RankPanel/ScoreList").transform();
    EXPECT_EQ(dim.color.a, 0);
    EXPECT_EQ(box.localScale().x, 0);

    // With no extra frames, Click returns as soon as the press has been handled, so the frames
    // counted below measure the animation itself.
    Click("btn_Rank", 0);
    Frames(18);  // 0.3 s after the click
    EXPECT_FLOAT_EQ(dim.color.a, 0.3f);
    EXPECT_EQ(box.localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(dim.color.r, 0) << "only the opacity moves";

    Click("btn_Close", 0);
    // 15 frames are 0.25 s, inside the 0.3 s animation. The next four make 19 frames, about 0.32
    // s, by which time the panel must be off.
    Frames(15);
    EXPECT_TRUE(Active("RankPanel")) << "still closing";
    EXPECT_TRUE(Active("MainPanel"));
    Frames(4);
    EXPECT_FALSE(Active("RankPanel"));
    EXPECT_EQ(dim.color.a, 0);
}

TEST_F(OverlayPanelsTest, ResetNoChangesNothingAndYesWritesTheDefaultsAndReloadsToTheMenu) {
    // Each field differs from what a reset writes, so a value the reset left alone would show up
    // below.
    Saved s;
    s.scores = {90, 40, 5};
    s.diamonds = 321;
    s.skin = 2;
    s.unlocked = {true, false, true, false, false};
    s.music = false;
    Save(s);
    Load();
    Click("btn_Reset", 20);
    Click("btn_No", 20);
    EXPECT_FALSE(Active("ResetPanel"));
    EXPECT_EQ(Stored().GetDiamondCount(), 321);

    Click("btn_Reset", 20);
    const int loads = engine->sceneLoadCount();
    Click("btn_Yes", 2);
    EXPECT_EQ(engine->sceneLoadCount(), loads + 1);
    const GameData d = Stored();
    EXPECT_TRUE(d.GetIsMusicOn());
    EXPECT_EQ(d.GetBestScoreArr(), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(d.GetSelectSkin(), 0);
    EXPECT_EQ(d.GetSkinUnlocked(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel"}));
    // The shop's counter after the reload shows that the running game has the default 10 diamonds
    // too, not only the file.
    Click("btn_Shop");
    EXPECT_EQ(TextAt("ShopPanel/Diamond/Text"), "10");
}

TEST_F(OverlayPanelsTest, ASecondHintRestartsTheFirst) {
    Load();
    GameObject& banner = At("Hint");
    auto y = [&] { return banner.transform().localPosition().y; };
    EventCenter::Broadcast(EventDefine::Hint, std::string("one"));
    // Read without running a frame: the broadcast itself puts the banner at its starting place.
    EXPECT_EQ(y(), -70);
    Frames(6);  // 0.1 s: faded in
    EXPECT_FLOAT_EQ(ImageAt("Hint").color.a, 0.4f);
    EXPECT_FLOAT_EQ(At("Hint/txt_Hint").GetComponent<Text>()->color.a, 1);
    Frames(24);  // 0.5 s: in place, waiting
    EXPECT_EQ(y(), 0);

    // Sent 30 frames after the first hint. The check after 60 more frames falls 1.5 s after the
    // first but only 1 s after the second, so the banner is still up only if the first wait was
    // cancelled.
    EventCenter::Broadcast(EventDefine::Hint, std::string("two"));
    EXPECT_EQ(y(), -70) << "the slide-in starts again from below";
    EXPECT_EQ(TextAt("Hint/txt_Hint"), "two");
    Frames(60);  // 1.5 s after the first: its wait would have ended at 1.3 s
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel", "Hint"}));
    EXPECT_EQ(y(), 0);
    Frames(24);  // 1.4 s after the second
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel"}));
    // This makes 104 frames, about 1.73 s after the second hint, enough for the slide upward to
    // finish.
    Frames(20);
    EXPECT_EQ(y(), 70) << "it rests, transparent, above";
}

}  // namespace
}  // namespace pellora::test
