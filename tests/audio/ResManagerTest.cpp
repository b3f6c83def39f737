/*
 * Checks a cache of assets by name: what it stores, when it drops entries and in which order. A
 * miss adds an entry without limit, while a hit trims the cache to 50 entries, oldest first. The
 * tests load small real files through an engine and watch two layers, the cache's own list of
 * names and the engine's resource cache beneath it, which must let go of the same assets.
 */
#include "audio/ResManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// An assets folder with 60 small records, so that trimming can be watched.
class ResManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "Resources");
        for (int i = 0; i < 60; ++i) std::ofstream(dir.path() / "Resources" / (Name(i) + ".json")) << "{}";
        engine = std::make_unique<Engine>(Engine::Options{dir.path(), 1});
    }
    static std::string Name(int i) { return "r" + std::to_string(i); }

    // Members are destroyed in reverse order, so the cache releases its assets while the engine
    // still exists, and the folder goes last.
    TempDir dir;
    std::unique_ptr<Engine> engine;
    ResManager cache;
};

TEST_F(ResManagerTest, ANameIsLoadedOnceAndAMissingNameIsCachedAsEmpty) {
    // The counter belongs to the engine's resources and not to this cache, so the test compares
    // against its value at the start.
    size_t loads = Resources::LoadCount();
    auto first = cache.LoadAsset<TextAsset>("r0");
    auto second = cache.LoadAsset<TextAsset>("r0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Resources::LoadCount(), loads + 1);

    // The failed lookup is remembered under its name with an empty result. An empty name is turned
    // away without leaving an entry.
    EXPECT_FALSE(cache.LoadAsset<TextAsset>("missing"));
    EXPECT_FALSE(cache.LoadAsset<TextAsset>("missing"));
    EXPECT_TRUE(cache.IsCached("missing"));
    EXPECT_FALSE(cache.LoadAsset<TextAsset>(""));
    EXPECT_FALSE(cache.IsCached(""));
}

TEST_F(ResManagerTest, MissesGrowPastFiftyAndTheNextHitTrimsTheOldest) {
    for (int i = 0; i < 51; ++i) cache.LoadAsset<TextAsset>(Name(i));
    cache.LoadAsset<TextAsset>(Name(51));
    EXPECT_EQ(cache.CachedNames().size(), 52u) << "a miss trims nothing";
    // The 52 entries are r0 to r51, so this hit drops two, r0 and r1, and leaves r2 as the oldest.
    cache.LoadAsset<TextAsset>(Name(10));  // a hit
    EXPECT_EQ(cache.CachedNames().size(), 50u);
    EXPECT_FALSE(cache.IsCached("r0"));
    EXPECT_FALSE(cache.IsCached("r1"));
    EXPECT_EQ(cache.CachedNames().front(), "r2");
    EXPECT_FALSE(Resources::IsCached("r0")) << "the engine was asked to unload it";
}

TEST_F(ResManagerTest, AHitWhoseOwnEntryIsTrimmedStillReturnsItsResource) {
    for (int i = 0; i < 52; ++i) cache.LoadAsset<TextAsset>(Name(i));
    // Trimming from 52 to 50 removes r0, the very entry being asked for, so the result has to be
    // held before the trim.
    auto oldest = cache.LoadAsset<TextAsset>("r0");
    EXPECT_TRUE(oldest);
    EXPECT_FALSE(cache.IsCached("r0"));
}

TEST_F(ResManagerTest, UnloadOneAndUnloadAllKeepTheNameListInStep) {
    cache.LoadAsset<TextAsset>("r1");
    cache.LoadAsset<TextAsset>("r2");
    cache.UnLoadAsset("never");
    // Fatal checks: with a name list out of step, the trimming below would never end.
    ASSERT_EQ(cache.CachedNames().size(), 2u);
    cache.UnLoadAsset("r1");
    ASSERT_EQ(cache.CachedNames(), std::vector<std::string>{"r2"});
    ASSERT_FALSE(cache.IsCached("r1"));
    cache.UnLoadAll();
    ASSERT_TRUE(cache.CachedNames().empty());
    ASSERT_FALSE(cache.IsCached("r2"));
    EXPECT_EQ(Resources::CachedCount(), 0u);
    for (int i = 0; i < 55; ++i) cache.LoadAsset<TextAsset>(Name(i));
    // Loading r0 to r54 gives 55 entries, and this hit on the newest must remove five. It shows
    // that the list still works after being emptied.
    cache.LoadAsset<TextAsset>("r54");
    EXPECT_EQ(cache.CachedNames().size(), 50u);
}

}  // namespace
}  // namespace pellora::test
