// A long run is moved back down near the origin as it climbs; the run itself must not notice.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/GameReport.h"
#include "gameplay/GameplayTestSupport.h"
#include "platform/render/Camera.h"

namespace pellora::test {
namespace {

class WorldRecentreTest : public MainSceneTest {
protected:
    struct Outcome {
        int hops = 0, score = 0, diamonds = 0;
        std::string death;
        std::vector<TapRecord> taps;
        double playerClimb = 0, cameraClimb = 0, offset = 0;
        nlohmann::ordered_json path;
    };
    // The bot plays 150 hops on one seed; the world moves down every `height` units of climb.
    Outcome Play(float height) {
        Load(5);
        Spawner().recentreHeight = height;
        EXPECT_TRUE(FramesUntil([&] { return Standing(); }, 120));
        Autoplay(150, 60 * 100);
        Outcome o;
        o.hops = Player()->Hops();
        o.score = Game().GetGameScore();
        o.diamonds = Game().GetGameDiamond();
        o.death = Player()->Death();
        o.taps = Player()->Taps();
        o.offset = Spawner().ClimbOffset();
        o.playerClimb = Player()->transform().position().y + o.offset;
        o.cameraClimb = Camera::main()->transform().position().y + o.offset;
        const auto report = GameReport::Build();
        EXPECT_NEAR(report["player"]["y"].get<double>(), o.playerClimb, 1e-3);
        EXPECT_NEAR(report["cameraY"].get<double>(), o.cameraClimb, 1e-3);
        o.path = report["path"];
        engine.reset();
        EventCenter::Clear();
        return o;
    }
};

TEST_F(WorldRecentreTest, MovingTheWorldDownChangesNothingInTheRun) {
    const Outcome plain = Play(PlatformSpawner::kRecentreHeight);  // 150 hops never get there
    const Outcome moved = Play(16);
    ASSERT_EQ(plain.offset, 0);
    EXPECT_GE(moved.offset, 4 * 16) << "the camera climbs about 0.645 a hop";

    EXPECT_EQ(moved.death, "none");
    EXPECT_EQ(moved.hops, plain.hops);
    EXPECT_EQ(moved.score, plain.score);
    EXPECT_EQ(moved.diamonds, plain.diamonds);
    ASSERT_EQ(moved.taps.size(), plain.taps.size());
    for (size_t i = 0; i < plain.taps.size(); ++i) {
        EXPECT_EQ(moved.taps[i].time, plain.taps[i].time) << "tap " << i;
        EXPECT_EQ(moved.taps[i].left, plain.taps[i].left) << "tap " << i;
    }
    EXPECT_NEAR(moved.playerClimb, plain.playerClimb, 1e-3);
    EXPECT_NEAR(moved.cameraClimb, plain.cameraClimb, 1e-3);
    // The report's path is on the climb's heights, not the moved world's.
    ASSERT_EQ(moved.path.size(), plain.path.size());
    for (size_t i = 0; i < plain.path.size(); ++i) {
        EXPECT_EQ(moved.path[i]["kind"], plain.path[i]["kind"]) << "element " << i;
        EXPECT_NEAR(moved.path[i]["y"].get<double>(), plain.path[i]["y"].get<double>(), 1e-3)
            << "element " << i;
    }
}

}  // namespace
}  // namespace pellora::test
