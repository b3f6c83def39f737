/*
 * Checks that Random::Range includes both of its ends and replays its sequence after InitState
 * with an equal seed.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace pellora {
namespace {

TEST(RandomTest, IntegerDrawsIncludeBothEndsAndRepeatForASeed) {
    Random::InitState(7);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen.insert(v);
        first.push_back(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(0, 3), first[i]);
    // An empty span is valid input: with equal ends the draw is that value.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace pellora
