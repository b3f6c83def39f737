/*
 * Checks how the pool hands out and takes back its copies, using the Spawner scene loaded afresh
 * for each test. A getter returns an inactive copy and leaves it inactive, so the caller's
 * SetActive(true) is what marks it as taken and SetActive(false) is what gives it back. A list
 * grows by one copy when a request finds all of them active.
 */
#include <gtest/gtest.h>

#include "gameplay/GameplayFixture.h"

namespace pellora::test {
namespace {

class ObjectPoolTest : public GameplayTest {};

// When the name holds no "(Clone)", find gives npos and substr returns the whole name.
std::string TemplateOf(const GameObject* go) {
    const std::string& n = go->name();
    return n.substr(0, n.find("(Clone)"));
}

TEST_F(ObjectPoolTest, MakesCopiesInAdvanceGroupTemplatesInRounds) {
    engine->LoadSceneNow("Spawner");
    ObjectPool& pool = Pool();
    ASSERT_EQ(pool.commonPlatformList.size(), 15u);
    // Three templates taken in turn give C0, C1, C2, C0 and so on, so 15 copies are five rounds
    // and index 7, for example, is a C1.
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(TemplateOf(pool.commonPlatformList[i].Get()), "C" + std::to_string(i % 3));
    EXPECT_EQ(pool.grassPlatformList.size(), 10u);
    EXPECT_EQ(pool.winterPlatformList.size(), 5u);
    for (const std::string& kind : ObjectPool::KindNames()) {
        for (const auto& h : pool.ListOf(kind)) {
            EXPECT_FALSE(h->activeSelf()) << kind;
            EXPECT_EQ(h->transform().parent(), &pool.transform()) << kind;
        }
    }
}

TEST_F(ObjectPoolTest, TakesTheFirstFreeInListOrder) {
    engine->LoadSceneNow("Spawner");
    ObjectPool& pool = Pool();
    GameObject* first = pool.GetCommonPlatformGroup();
    EXPECT_EQ(TemplateOf(first), "C0");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.GetCommonPlatformGroup(), first) << "not activated, so still free";
    first->SetActive(true);
    EXPECT_EQ(TemplateOf(pool.GetCommonPlatformGroup()), "C1");
    first->SetActive(false);
    EXPECT_EQ(pool.GetCommonPlatformGroup(), first) << "deactivated, so free again";
}

TEST_F(ObjectPoolTest, GrowsOnlyWhenEveryCopyIsActive) {
    engine->LoadSceneNow("Spawner");
    ObjectPool& pool = Pool();
    // Each copy must be activated at once: five bare requests would return the same free copy five
    // times.
    for (int i = 0; i < 5; ++i) pool.GetNormalPlatform()->SetActive(true);
    ASSERT_EQ(pool.Count("normal").active, 5);
    GameObject* sixth = pool.GetNormalPlatform();
    EXPECT_EQ(pool.normalPlatformList.size(), 6u);
    EXPECT_EQ(pool.normalPlatformList.back().Get(), sixth);
    EXPECT_FALSE(sixth->activeSelf());
    EXPECT_EQ(sixth->transform().parent(), &pool.transform());

    // The winter list starts with five copies, so these five activations use it up and the next
    // request has to add one.
    for (int i = 0; i < 5; ++i) pool.GetWinterPlatformGroup()->SetActive(true);
    EXPECT_EQ(TemplateOf(pool.GetWinterPlatformGroup()), "W0") << "a group copy of a drawn template";
    EXPECT_EQ(pool.winterPlatformList.size(), 6u);
    EXPECT_THROW(pool.ListOf("lava"), ArgumentError);
}

}  // namespace
}  // namespace pellora::test
