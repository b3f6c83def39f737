#include <gtest/gtest.h>

#include "gameplay/GameplayTestSupport.h"

namespace pellora::test {
namespace {

class MainSceneRunTest : public MainSceneTest {};

// The content is fair: hopping toward the next main-path element never dies, fast enough for 300
// hops in two minutes, and the pool stops growing because used objects come back.
TEST_F(MainSceneRunTest, BotPlaysALongRunWithoutDyingAndThePoolStaysSmall) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Load(seed);
        ASSERT_TRUE(FramesUntil([&] { return Standing(); }, 120));
        const double start = Time::unscaledTime();
        Autoplay(400, 60 * 200);
        EXPECT_FALSE(Game().IsGameOver) << "seed " << seed << " died by " << Player()->Death() << " after "
                                        << Player()->Hops() << " hops";
        ASSERT_EQ(Player()->Hops(), 400) << "seed " << seed;
        EXPECT_LT(Time::unscaledTime() - start, 400 * 0.4) << "seed " << seed;
        EXPECT_EQ(Game().GetGameScore(), 399) << "one point per landing (the last hop is in the air)";
        EXPECT_FLOAT_EQ(Spawner().FallTime(), Spawner().minFallTime) << "a long run plays at the minimum";
        for (const char* kind : {"normal", "diamond"}) {
            const ObjectPool::KindCount c = Pool().Count(kind);
            EXPECT_LT(c.count, 30) << kind << ", seed " << seed;
            EXPECT_LT(c.active, 20) << kind << ", seed " << seed;
        }
        engine.reset();
        EventCenter::Clear();
    }
}

}  // namespace
}  // namespace pellora::test
