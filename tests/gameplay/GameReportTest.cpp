/*
 * Checks the JSON section that GameReport builds from a running game. A seeded scene is played for
 * six hops, the report is taken once the player stands again, and its values are compared with the
 * live player, spawner and pool. No frame runs between building the report and comparing it, so
 * both sides describe the same moment.
 */
#include <gtest/gtest.h>

#include "gameplay/GameReport.h"
#include "gameplay/GameplayTestSupport.h"
#include "platform/engine/RunReport.h"

namespace pellora::test {
namespace {

class GameReportTest : public MainSceneTest {};

TEST_F(GameReportTest, FloatsReadAsTheirShortestDecimal) {
    // Widened directly to double, 0.15f would print as 0.15000000596046448.
    EXPECT_EQ(nlohmann::json(RunReport::ShortFloat(0.15f)).dump(), "0.15");
    EXPECT_EQ(nlohmann::json(RunReport::ShortFloat(-1.8f)).dump(), "-1.8");
    EXPECT_EQ(nlohmann::json(RunReport::ShortFloat(2.0f)).dump(), "2.0");
    // Shortening must lose nothing: cast back, it gives the very same float.
    EXPECT_EQ(static_cast<float>(RunReport::ShortFloat(0.1f + 0.2f)), 0.1f + 0.2f);
}

TEST_F(GameReportTest, SectionHoldsTheRunAsItStands) {
    Load(3);
    // Autoplay starts only once the player has landed.
    ASSERT_TRUE(FramesUntil([&] { return Standing(); }, 120));
    Autoplay(6, 600);
    ASSERT_TRUE(FramesUntil([&] { return Standing(); }, 120));
    const nlohmann::ordered_json j = GameReport::Build();

    std::vector<std::string> keys;
    // An ordered_json keeps insertion order, so this comparison fixes the order of the keys as
    // well as their names.
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    const std::vector<std::string> expected = {
        "IsGameStarted", "IsGameOver",     "IsPause", "PlayerIsMove",  "score",  "diamonds", "hops",
        "fallTime",      "milestoneCount", "death",   "gameOverShown", "player", "cameraY",  "theme",
        "background",    "pool",           "path",    "taps",          "saved"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(j["IsGameStarted"], true);
    EXPECT_EQ(j["PlayerIsMove"], true);
    EXPECT_EQ(j["hops"], 6);
    EXPECT_EQ(j["score"], 6);
    EXPECT_EQ(j["death"], "none");
    EXPECT_EQ(j["gameOverShown"], false);
    // Compared as text, so an integer 3 would fail.
    EXPECT_EQ(j["fallTime"].dump(), "3.0");
    EXPECT_EQ(j["milestoneCount"], 10);
    EXPECT_EQ(j["theme"], Spawner().ThemeIndex());
    EXPECT_TRUE(j["background"].is_number_integer());
    EXPECT_EQ(j["player"]["x"], RunReport::ShortFloat(Player()->transform().position().x));

    for (const std::string& kind : ObjectPool::KindNames()) {
        EXPECT_EQ(j["pool"][kind]["count"], Pool().Count(kind).count) << kind;
        EXPECT_EQ(j["pool"][kind]["active"], Pool().Count(kind).active) << kind;
    }
    const auto& path = Spawner().PlacedPath();
    ASSERT_EQ(j["path"].size(), path.size());
    // The dump covers the whole entry, so it also shows that a piece off any branch has no
    // "branch" key.
    EXPECT_EQ(j["path"][1].dump(), R"({"kind":"normal","x":0.554,"y":-1.355})");
    for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(j["path"][i].contains("branch"), path[i].branch) << i;

    // One tap per hop; fatal, since the loop indexes six entries.
    ASSERT_EQ(j["taps"].size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(j["taps"][i]["time"], Player()->Taps()[i].time);
        EXPECT_EQ(j["taps"][i]["side"], Player()->Taps()[i].left ? "left" : "right");
    }
    EXPECT_EQ(j["saved"]["diamondCount"], 10);
    EXPECT_EQ(j["saved"].size(), 6u);
}

}  // namespace
}  // namespace pellora::test
