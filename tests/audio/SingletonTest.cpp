/*
 * Checks two kinds of shared instance: a plain object made on first access, and a component that
 * creates its own game object, outlives scene loads and is made anew after being destroyed.
 */
#include <gtest/gtest.h>

#include "audio/Singleton.h"
#include "audio/SingletonMono.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

struct Counter : Singleton<Counter> {
    int value = 0;
};

class SoundManagerLike : public SingletonMono<SoundManagerLike> {
public:
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};
PELLORA_REGISTER_COMPONENT(SoundManagerLike)

TEST(SingletonTest, OneInstanceMadeOnFirstAccess) {
    Counter::Instance().value = 7;
    EXPECT_EQ(Counter::Instance().value, 7);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
}

class SingletonMonoTest : public EngineTest {};

TEST_F(SingletonMonoTest, FirstAccessMakesOneSurvivingObjectNamedAfterTheType) {
    // The counter is static and outlives a test, so it is reset before counting.
    SoundManagerLike::awakes = 0;
    SoundManagerLike* a = SoundManagerLike::Instance();
    EXPECT_EQ(SoundManagerLike::awakes, 1) << "creation runs inside the first access";
    EXPECT_EQ(SoundManagerLike::Instance(), a);
    EXPECT_EQ(a->gameObject().name(), "SoundManagerLike");

    SceneManager::LoadScene("Lifecycle");
    Frames(1);
    EXPECT_EQ(SoundManagerLike::Instance(), a) << "it survives the scene load";
    EXPECT_EQ(GameObject::Find("SoundManagerLike"), &a->gameObject());

    Destroy(&a->gameObject());
    // The frame lets the destruction take effect. From here on, the pointer a must not be used.
    Frames(1);
    SoundManagerLike* b = SoundManagerLike::Instance();
    ASSERT_NE(b, nullptr);
    // Counting awakes is more reliable than comparing addresses, since a new object may reuse the
    // old one's memory.
    EXPECT_EQ(SoundManagerLike::awakes, 2) << "a destroyed instance counts as empty";
}

}  // namespace
}  // namespace pellora::test
