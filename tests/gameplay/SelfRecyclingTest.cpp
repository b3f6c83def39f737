/*
 * Checks that pooled objects retire themselves by switching off their own game object. Each test
 * loads the "Follow" scene, builds its objects by hand, steps frames and then reads activeSelf to
 * see what the component decided.
 */
#include <gtest/gtest.h>

#include "gameplay/DeathEffect.h"
#include "gameplay/DiamondPickup.h"
#include "gameplay/GameplayFixture.h"
#include "platform/render/Camera.h"

namespace pellora::test {
namespace {

// Diamonds that were passed by and finished death effects go back to the pool by themselves.
class SelfRecyclingTest : public GameplayTest {};

TEST_F(SelfRecyclingTest, DiamondSwitchesOffOnceFarBelowTheCamera) {
    engine->LoadSceneNow("Follow");
    auto diamond = [](float y) {
        GameObject* go = GameObject::Create("Diamond");
        go->transform().SetPosition({0, y, 0});
        go->AddComponent<DiamondPickup>();
        return go;
    };
    // The two heights lie on either side of the limit. Raising the camera by 1 later puts the
    // second diamond as far below it as the first was at the start.
    GameObject* passed = diamond(-6.5f);
    GameObject* ahead = diamond(-5.5f);
    Frames();
    EXPECT_FALSE(passed->activeSelf());
    EXPECT_TRUE(ahead->activeSelf());
    Transform& camera = Camera::main()->transform();
    camera.SetPosition(camera.position() + Vector3{0, 1, 0});
    Frames();
    EXPECT_FALSE(ahead->activeSelf()) << "the camera rose past it";
}

TEST_F(SelfRecyclingTest, DeathEffectPlaysOnceThenSwitchesOff) {
    engine->LoadSceneNow("Follow");
    GameObject* effect = GameObject::Create("Effect");
    GameObject* shard = GameObject::Create("Shard");
    shard->transform().SetParent(&effect->transform(), false);
    shard->transform().SetLocalPosition({0.1f, 0, 0});
    auto* renderer = shard->AddComponent<SpriteRenderer>();
    // The effect stays inactive until its duration and shards are set, so it starts with both in
    // place.
    effect->SetActive(false);
    auto* burst = effect->AddComponent<DeathEffect>();
    burst->duration = 0.5f;
    burst->shards = {renderer};
    effect->SetActive(true);
    // With frames of 1/60 s this is 0.25 s, half the duration. The 16 frames below bring the total
    // to 31, just past the 30 that make 0.5 s.
    Frames(15);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_GT(shard->transform().localPosition().x, 0.5f) << "the shard flies outwards";
    EXPECT_LT(renderer->color.a, 0.6f) << "and fades";
    Frames(16);
    EXPECT_FALSE(effect->activeSelf());
    effect->SetActive(true);  // taken from the pool again: plays from the start
    // No frame runs after the reactivation, so switching on must itself restore the shard's place
    // and alpha.
    EXPECT_NEAR(shard->transform().localPosition().x, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
}

}  // namespace
}  // namespace pellora::test
