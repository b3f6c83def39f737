#include <gtest/gtest.h>

#include <set>

#include "gameplay/GameplayFixture.h"
#include "gameplay/PlatformScript.h"

namespace pellora::test {
namespace {

constexpr float X = 0.554f, Y = 0.645f;

class PlatformSpawnerTest : public GameplayTest {
protected:
    std::vector<PathElement> MainSince(size_t from) const {
        std::vector<PathElement> out;
        const auto& path = Spawner().PlacedPath();
        for (size_t i = from; i < path.size(); ++i)
            if (path[i].kind != "diamond" && !path[i].branch) out.push_back(path[i]);
        return out;
    }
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
    EXPECT_TRUE(Near(2.77f, Spawner().platformSpawnPosition.x));
    EXPECT_TRUE(Near(3.225f, Spawner().platformSpawnPosition.y));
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
        EXPECT_GE(s.spawnPlatformCount, 1);
        EXPECT_LE(s.spawnPlatformCount, 3);
    }
    EXPECT_GE(seen.size(), 2u) << "the special element is drawn";
}

TEST_F(PlatformSpawnerTest, SpikeBranchLaysFourPairsThenStartsANewRun) {
    int checked = 0;
    for (std::uint64_t seed = 1; seed <= 40 && checked < 2; ++seed) {
        Restart(seed);
        PlatformSpawner& s = Spawner();
        for (int i = 0; i < 60 && !s.isSpawnSpike; ++i) DecidePath();
        if (!s.isSpawnSpike) continue;
        ++checked;
        const PathElement spike = Spawner().PlacedPath().back().kind == "diamond"
                                      ? Spawner().PlacedPath()[Spawner().PlacedPath().size() - 2]
                                      : Spawner().PlacedPath().back();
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
        EXPECT_TRUE(Near(spike.x - away * X * 5, next.x));
        EXPECT_TRUE(Near(spike.y + Y * 5, next.y));
    }
    EXPECT_EQ(checked, 2) << "no seed gave a spike platform";
}

TEST_F(PlatformSpawnerTest, FallTimeShortensAtDoublingMilestones) {
    LoadAndStart();
    struct Case {
        int score;
        float fallTime;
        int milestone;
    };
    // Score equal to the milestone changes nothing; one more does; the product is held at the minimum.
    const Case cases[] = {{10, 2.0f, 10}, {11, 1.8f, 20}, {20, 1.8f, 20}, {21, 1.62f, 40}, {41, 1.5f, 80}};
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
    GameObject* placed = nullptr;
    for (const auto& h : Pool().normalPlatformList)
        if (h->activeInHierarchy() && Near(last.y, h->transform().position().y)) placed = h.Get();
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(Near(1.5f, placed->GetComponent<PlatformScript>()->fallTime));
    Game().IsGameOver = true;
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
        for (int i = 0; i < 80; ++i) DecidePath();
        for (const PathElement& e : s.PlacedPath())
            EXPECT_NE(e.kind, s.ThemeIndex() == 2 ? "grass" : "winter") << "theme " << s.ThemeIndex();
    }
    EXPECT_EQ(themes.size(), 4u);
}

// The diamond draw happens on every step, so whether the player has moved changes only the diamonds.
TEST_F(PlatformSpawnerTest, DiamondsOnlyOnceThePlayerMovesAndThePathIsTheSame) {
    auto run = [&](bool moved) {
        Restart(77);
        Game().PlayerIsMove = moved;
        for (int i = 0; i < 120; ++i) DecidePath();
        std::vector<PathElement> path = Spawner().PlacedPath();
        return path;
    };
    const auto still = run(false);
    const auto moving = run(true);
    std::vector<PathElement> movingPlatforms;
    int diamonds = 0;
    for (size_t i = 0; i < moving.size(); ++i) {
        if (moving[i].kind != "diamond") {
            movingPlatforms.push_back(moving[i]);
            continue;
        }
        ++diamonds;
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
    EXPECT_GT(diamonds, 5);
    EXPECT_LT(diamonds, 60);
}

}  // namespace
}  // namespace pellora::test
