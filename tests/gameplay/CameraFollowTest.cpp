/*
 * Moves a tagged player by hand and checks where the camera settles: it follows upward at a fixed
 * offset, and neither falls nor shifts sideways unless the player rises.
 */
#include <gtest/gtest.h>

#include "gameplay/CameraFollow.h"
#include "gameplay/GameplayFixture.h"
#include "platform/render/Camera.h"

namespace pellora::test {
namespace {

class CameraFollowTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        engine->LoadSceneNow("Follow");
        camera = &Camera::main()->transform();
        Frames(5);  // no player yet: the camera stays
        player = GameObject::Create("Hero");
        player->SetTag("Player");
        player->transform().SetPosition({2, 1, 0});
        // The player is first seen here, at (2, 1, 0) with the camera at (0, 0, -10), which gives
        // the offset of 2 and 1 the tests expect.
        Frames();
    }
    Vector3 Offset() const { return player->transform().position() - camera->position(); }

    Transform* camera = nullptr;
    GameObject* player = nullptr;
};

TEST_F(CameraFollowTest, KeepsItsOffsetWhileThePlayerRises) {
    EXPECT_EQ(camera->position(), (Vector3{0, 0, -10}));
    for (int i = 0; i < 120; ++i) {
        player->transform().SetPosition(player->transform().position() + Vector3{0.02f, 0.05f, 0});
        Frames();
    }
    // The player rests after rising 6 units, giving the camera time to catch up.
    Frames(60);
    EXPECT_TRUE(Near(2, Offset().x, 1e-3f));
    EXPECT_TRUE(Near(1, Offset().y, 1e-3f));
    EXPECT_EQ(camera->position().z, -10);
}

TEST_F(CameraFollowTest, NeverMovesDownNorSidewaysWithoutRising) {
    player->transform().SetPosition({2, 3, 0});
    Frames(60);
    const Vector3 settled = camera->position();
    // Player height 3 less the offset of 1.
    EXPECT_TRUE(Near(2, settled.y, 1e-3f));
    player->transform().SetPosition({2, -4, 0});
    Frames(60);
    EXPECT_EQ(camera->position(), settled) << "a falling player never pulls the camera down";
    // Height 3 is where the camera already settled, so this is no rise; following sideways would
    // take x to 4.
    player->transform().SetPosition({6, 3, 0});
    Frames(60);
    EXPECT_EQ(camera->position(), settled) << "sideways only while rising";
}

}  // namespace
}  // namespace pellora::test
