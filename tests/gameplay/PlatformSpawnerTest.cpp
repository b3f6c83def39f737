/*
 * Checks the path generator one step at a time: a DecidePath call places an element at
 * platformSpawnPosition, or a pair while a spike branch is open, and moves that slot on.
 * spawnPlatformCount counts down the steps left in the straight run, and the path turns once it
 * has reached zero. PlacedPath records the elements in the order they were placed, so the tests
 * mostly read that record instead of the scene. The choices are drawn from a seeded generator, so
 * a test either fixes one seed or goes through several until the case it needs turns up.
 */
#include <gtest/gtest.h>

#include <set>

#include "gameplay/GameplayFixture.h"
#include "gameplay/PlatformScript.h"
#include "platform/engine/Random.h"

namespace pellora::test {
namespace {

// One step of the path: the next platform lies X to the left or right of the last one and Y above
// it.
constexpr float X = 0.554f, Y = 0.645f;

class PlatformSpawnerTest : public GameplayTest {
protected:
    // Leaves out diamonds and branch platforms, so back() is the newest main-path element even
    // when the last step placed more than one thing. Passing an earlier size of the record as from
    // skips what was placed before then.
    std::vector<PathElement> MainSince(size_t from) const {
        std::vector<PathElement> out;
        const auto& path = Spawner().PlacedPath();
        for (size_t i = from; i < path.size(); ++i)
            if (path[i].kind != "diamond" && !path[i].branch) out.push_back(path[i]);
        return out;
    }
    // Meant for elements from MainSince: a diamond would count as special here too.
    static bool IsSpecial(const PathElement& e) { return e.kind != "normal"; }
};

TEST_F(PlatformSpawnerTest, StartUpLaysFivePlatformsToTheRightAndCreatesTheCharacter) {
    LoadAndStart();
    const auto& path = Spawner().PlacedPath();
    ASSERT_EQ(path.size(), 5u) << "no diamond before the player has moved";
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(path[i].kind, "normal");
        EXPECT_TRUE(Near(X * i, path[i].x)) << i;
        EXPECT_TRUE(Near(Y * i, path[i].y)) << i;
    }
    // The next free slot is five steps from the origin: 5 x 0.554 = 2.77 and 5 x 0.645 = 3.225.
    EXPECT_TRUE(Near(2.77f, Spawner().platformSpawnPosition.x));
    EXPECT_TRUE(Near(3.225f, Spawner().platformSpawnPosition.y));
    // Four steps are left in the first run: three normal platforms and then the special element.
    EXPECT_EQ(Spawner().spawnPlatformCount, 4);
    EXPECT_EQ(Pool().Count("normal").active, 5);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->transform().position(), (Vector3{0, -1.8f, -3}));
}

// The last step of a straight run places the special element; the step after it turns the path.
TEST_F(PlatformSpawnerTest, RunEndsInSpecialElementAndTheNextStepTurns) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Restart(seed);
        PlatformSpawner& s = Spawner();
        // With one step left, the next call ends the run, so the special element comes without
        // walking there.
        s.spawnPlatformCount = 1;
        const Vector3 specialSlot = s.platformSpawnPosition;
        DecidePath();
        const PathElement special = MainSince(0).back();
        seen.insert(special.kind);
        EXPECT_TRUE(IsSpecial(special)) << special.kind;
        EXPECT_EQ(s.spawnPlatformCount, 0);
        EXPECT_TRUE(Near(specialSlot.x, special.x));
        if (s.isSpawnSpike) continue;  // a spike opens its branch instead of turning
        const bool wasLeft = s.isLeftSpawn;
        const Vector3 afterSpecial = s.platformSpawnPosition;
        DecidePath();
        EXPECT_NE(s.isLeftSpawn, wasLeft) << "seed " << seed;
        const PathElement turn = MainSince(0).back();
        EXPECT_EQ(turn.kind, "normal");
        EXPECT_TRUE(Near(afterSpecial.x, turn.x)) << "the turn sits on the slot the old direction reached";
        EXPECT_TRUE(Near(turn.x + (s.isLeftSpawn ? -X : X), s.platformSpawnPosition.x)) << "then the new way";
        // The turn is already placed when this count is read, and the last of the remaining steps
        // is the next special element. A count of 3 therefore means two more normal platforms,
        // three in the run together with the turn.
        EXPECT_GE(s.spawnPlatformCount, 1);
        EXPECT_LE(s.spawnPlatformCount, 3);
    }
    // A generator stuck on one kind would pass every check in the loop, so the variety is checked
    // across the seeds.
    EXPECT_GE(seen.size(), 2u) << "the special element is drawn";
}

// 40 steps on seed 4 (drawn from just after start-up), worked out by hand from the generator's
// draws: a flip draws the run's length first, then each step draws the obstacle side, the special
// kind (only when the run ends) and the diamond, in that order. After the start-up run's last three
// platforms they give runs of 3, 3, 1, 1, 2, 2, 1 and 3 normal platforms, diamond draws of 6 and 7
// (both place one), all three special kinds and both spike sides.
TEST_F(PlatformSpawnerTest, ASeededPathIsTheOneWorkedOutForItsDraws) {
    Restart(1);
    PlatformSpawner& s = Spawner();
    ASSERT_EQ(s.spawnPlatformCount, 4);
    ASSERT_FALSE(s.isLeftSpawn);
    // The group type follows the theme drawn at start-up, so it is fixed here. With Winter the
    // table's grass rows would not match.
    s.groupType = PlatformGroupType::Grass;
    // The diamonds in the table are placed only with this flag set; their draws are made either
    // way.
    Game().PlayerIsMove = true;
    // Seeding again after start-up keeps the draws made while loading out of the table.
    Random::InitState(4);
    const size_t from = s.PlacedPath().size();
    for (int i = 0; i < 40; ++i) DecidePath();
    // A diamond row repeats the x of the row before it and lies 0.5 higher. The two rows of a
    // spike pair share one height: after the spikeLeft at 4.432, 10.320 the main path goes on at
    // 4.432 + 0.554 = 4.986 and the branch starts at 4.432 - 1.65 = 2.782, both at y 10.965.
    const PathElement want[] = {{"normal", 2.770f, 3.225f, false},   {"normal", 3.324f, 3.870f, false},
                                {"normal", 3.878f, 4.515f, false},   {"common", 4.432f, 5.160f, false},
                                {"diamond", 4.432f, 5.660f, false},  {"normal", 4.986f, 5.805f, false},
                                {"normal", 4.432f, 6.450f, false},   {"normal", 3.878f, 7.095f, false},
                                {"common", 3.324f, 7.740f, false},   {"diamond", 3.324f, 8.240f, false},
                                {"normal", 2.770f, 8.385f, false},   {"normal", 3.324f, 9.030f, false},
                                {"normal", 3.878f, 9.675f, false},   {"spikeLeft", 4.432f, 10.320f, false},
                                {"normal", 4.986f, 10.965f, false},  {"normal", 2.782f, 10.965f, true},
                                {"normal", 5.540f, 11.610f, false},  {"normal", 2.228f, 11.610f, true},
                                {"normal", 6.094f, 12.255f, false},  {"normal", 1.674f, 12.255f, true},
                                {"normal", 6.648f, 12.900f, false},  {"normal", 1.120f, 12.900f, true},
                                {"normal", 7.202f, 13.545f, false},  {"spikeRight", 6.648f, 14.190f, false},
                                {"diamond", 6.648f, 14.690f, false}, {"normal", 6.094f, 14.835f, false},
                                {"normal", 8.298f, 14.835f, true},   {"normal", 5.540f, 15.480f, false},
                                {"normal", 8.852f, 15.480f, true},   {"normal", 4.986f, 16.125f, false},
                                {"normal", 9.406f, 16.125f, true},   {"normal", 4.432f, 16.770f, false},
                                {"normal", 9.960f, 16.770f, true},   {"normal", 3.878f, 17.415f, false},
                                {"common", 4.432f, 18.060f, false},  {"normal", 4.986f, 18.705f, false},
                                {"normal", 4.432f, 19.350f, false},  {"diamond", 4.432f, 19.850f, false},
                                {"grass", 3.878f, 19.995f, false},   {"diamond", 3.878f, 20.495f, false},
                                {"normal", 3.324f, 20.640f, false},  {"normal", 3.878f, 21.285f, false},
                                {"common", 4.432f, 21.930f, false},  {"normal", 4.986f, 22.575f, false},
                                {"diamond", 4.986f, 23.075f, false}, {"spikeRight", 4.432f, 23.220f, false},
                                {"normal", 3.878f, 23.865f, false},  {"normal", 6.082f, 23.865f, true},
                                {"normal", 3.324f, 24.510f, false},  {"normal", 6.636f, 24.510f, true},
                                {"normal", 2.770f, 25.155f, false},  {"normal", 7.190f, 25.155f, true},
                                {"normal", 2.216f, 25.800f, false},  {"normal", 7.744f, 25.800f, true},
                                {"normal", 1.662f, 26.445f, false},  {"normal", 2.216f, 27.090f, false},
                                {"normal", 2.770f, 27.735f, false},  {"grass", 3.324f, 28.380f, false}};
    const auto& path = s.PlacedPath();
    // The 40 steps give 58 records: one each, 12 more for the second platforms of three branches
    // with four pairs, and 6 diamonds. The sizes must agree before the loop below indexes both.
    ASSERT_EQ(path.size() - from, std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const PathElement& got = path[from + i];
        EXPECT_EQ(got.kind, want[i].kind) << i;
        EXPECT_TRUE(Near(want[i].x, got.x, 1e-3f)) << i << " x";
        EXPECT_TRUE(Near(want[i].y, got.y, 1e-3f)) << i << " y";
        EXPECT_EQ(got.branch, want[i].branch) << i;
    }
}

TEST_F(PlatformSpawnerTest, SpikeBranchLaysFourPairsThenStartsANewRun) {
    int checked = 0;
    // Stops after two spikes; the count checked at the end keeps the test from passing when no
    // seed gives one.
    for (std::uint64_t seed = 1; seed <= 40 && checked < 2; ++seed) {
        Restart(seed);
        PlatformSpawner& s = Spawner();
        // The flag is looked at before each call, so the loop ends right after the step that
        // placed the spike, with none of its branch laid yet.
        for (int i = 0; i < 60 && !s.isSpawnSpike; ++i) DecidePath();
        if (!s.isSpawnSpike) continue;
        ++checked;
        // A diamond placed by the same step would follow the spike in the record, so the spike is
        // then the last but one.
        const PathElement spike = Spawner().PlacedPath().back().kind == "diamond"
                                      ? Spawner().PlacedPath()[Spawner().PlacedPath().size() - 2]
                                      : Spawner().PlacedPath().back();
        // The direction does not turn at a spike, so isLeftSpawn still tells which way the main
        // path runs. A path going right gets a spikeLeft and a branch to the left.
        const bool mainRight = !s.isLeftSpawn;
        EXPECT_EQ(spike.kind, mainRight ? "spikeLeft" : "spikeRight");
        EXPECT_EQ(s.spikeSpawnLeft, mainRight);
        const float away = mainRight ? -1.0f : 1.0f;  // the branch runs away from the main path
        const size_t before = Spawner().PlacedPath().size();
        for (int pair = 1; pair <= 4; ++pair) {
            DecidePath();
            const auto& path = Spawner().PlacedPath();
            ASSERT_EQ(path.size(), before + 2 * pair) << "two platforms and no diamond per event";
            const PathElement& main = path[path.size() - 2];
            const PathElement& side = path.back();
            EXPECT_FALSE(main.branch);
            EXPECT_TRUE(side.branch);
            // With the spike at x 0 and the main path going right, away is -1: pair 2 has its main
            // platform at 2 x 0.554 = 1.108 and its branch platform at -(1.65 + 0.554) = -2.204.
            EXPECT_TRUE(Near(spike.x - away * X * pair, main.x)) << pair;
            EXPECT_TRUE(Near(spike.y + Y * pair, main.y)) << pair;
            EXPECT_TRUE(Near(spike.x + away * (1.65f + X * (pair - 1)), side.x)) << pair;
            EXPECT_TRUE(Near(spike.y + Y * pair, side.y)) << pair;
        }
        EXPECT_TRUE(s.isSpawnSpike) << "still in the branch until the fifth event";
        const bool wasLeft = s.isLeftSpawn;
        DecidePath();
        EXPECT_FALSE(s.isSpawnSpike);
        EXPECT_NE(s.isLeftSpawn, wasLeft);
        const PathElement next = MainSince(before).back();
        EXPECT_EQ(next.kind, "normal");
        EXPECT_FALSE(next.branch);
        // The fifth platform still sits on the slot the old direction reached, although the flag
        // has already flipped; the new direction shows from the step after it.
        EXPECT_TRUE(Near(spike.x - away * X * 5, next.x));
        EXPECT_TRUE(Near(spike.y + Y * 5, next.y));
    }
    EXPECT_EQ(checked, 2) << "no seed gave a spike platform";
}

TEST_F(PlatformSpawnerTest, FallTimeShortensAtDoublingMilestones) {
    // All cases share one scene and the score only rises, so the rows must stay in ascending order
    // of score.
    LoadAndStart();
    struct Case {
        int score;
        float fallTime;
        int milestone;
    };
    // Score equal to the milestone changes nothing; one more does; the product is held at the minimum.
    const Case cases[] = {{10, 2.0f, 10}, {11, 1.8f, 20}, {20, 1.8f, 20}, {21, 1.62f, 40}, {41, 1.5f, 80}};
    // Each milestone passed multiplies the fall time by 0.9 and doubles the milestone: 11 points
    // give 2.0 x 0.9 = 1.8 and 20, 21 points give 1.62 and 40. At 41 the product would be 1.458,
    // so the minimum of 1.5 holds.
    for (const Case& c : cases) {
        while (Game().GetGameScore() < c.score) EventCenter::Broadcast(EventDefine::AddScore);
        Frames();
        EXPECT_TRUE(Near(c.fallTime, Spawner().FallTime())) << "score " << c.score;
        EXPECT_EQ(Spawner().MilestoneCount(), c.milestone) << "score " << c.score;
    }
    // The platforms placed afterwards get the current fall time.
    DecidePath();
    const PathElement& last = Spawner().PlacedPath().back();
    ASSERT_EQ(last.kind, "normal");
    // Finds the object behind the record by its height, which differs from step to step. Inactive
    // copies are passed over, as they can still lie at an old position.
    GameObject* placed = nullptr;
    for (const auto& h : Pool().normalPlatformList)
        if (h->activeInHierarchy() && Near(last.y, h->transform().position().y)) placed = h.Get();
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(Near(1.5f, placed->GetComponent<PlatformScript>()->fallTime));
    Game().IsGameOver = true;
    // The flag is down only while a point is added, and no frame runs in between. The spawner
    // therefore first sees 81 points with the game over, where they would otherwise lift the
    // milestone from 80 to 160.
    while (Game().GetGameScore() < 81) {
        Game().IsGameOver = false;
        EventCenter::Broadcast(EventDefine::AddScore);
        Game().IsGameOver = true;
    }
    Frames();
    EXPECT_EQ(Spawner().MilestoneCount(), 80) << "no change once the game is over";
}

TEST_F(PlatformSpawnerTest, ThemeTwoSelectsWinterGroups) {
    std::set<int> themes;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        Restart(seed);
        PlatformSpawner& s = Spawner();
        themes.insert(s.ThemeIndex());
        EXPECT_EQ(s.groupType, s.ThemeIndex() == 2 ? PlatformGroupType::Winter : PlatformGroupType::Grass);
        // Eighty steps pass many run ends, so a group of the wrong theme would have many chances
        // to show up.
        for (int i = 0; i < 80; ++i) DecidePath();
        for (const PathElement& e : s.PlacedPath())
            EXPECT_NE(e.kind, s.ThemeIndex() == 2 ? "grass" : "winter") << "theme " << s.ThemeIndex();
    }
    // All four themes must have come up, or the checks above would not have covered both group
    // types.
    EXPECT_EQ(themes.size(), 4u);
}

// The diamond draw happens on every step, so whether the player has moved changes only the diamonds.
TEST_F(PlatformSpawnerTest, DiamondsOnlyOnceThePlayerMovesAndThePathIsTheSame) {
    // Both runs use the same seed and differ only in the flag. The path is copied out so that it
    // outlives the scene it was read from.
    auto run = [&](bool moved) {
        Restart(77);
        Game().PlayerIsMove = moved;
        for (int i = 0; i < 120; ++i) DecidePath();
        std::vector<PathElement> path = Spawner().PlacedPath();
        return path;
    };
    const auto still = run(false);
    const auto moving = run(true);
    // With the diamonds taken out, the two runs can be compared index by index.
    std::vector<PathElement> movingPlatforms;
    int diamonds = 0;
    for (size_t i = 0; i < moving.size(); ++i) {
        if (moving[i].kind != "diamond") {
            movingPlatforms.push_back(moving[i]);
            continue;
        }
        ++diamonds;
        // A diamond cannot be the first record, and the checks below read the one before it.
        ASSERT_GT(i, 0u);
        EXPECT_TRUE(Near(moving[i - 1].x, moving[i].x)) << "on the element just placed";
        EXPECT_TRUE(Near(moving[i - 1].y + 0.5f, moving[i].y));
    }
    for (const auto& e : still) EXPECT_NE(e.kind, "diamond");
    ASSERT_EQ(movingPlatforms.size(), still.size());
    for (size_t i = 0; i < still.size(); ++i) {
        EXPECT_EQ(movingPlatforms[i].kind, still[i].kind) << i;
        EXPECT_TRUE(Near(movingPlatforms[i].x, still[i].x)) << i;
    }
    // Wide bounds for 120 steps: diamonds do appear, but on fewer than half of the steps.
    EXPECT_GT(diamonds, 5);
    EXPECT_LT(diamonds, 60);
}

}  // namespace
}  // namespace pellora::test
