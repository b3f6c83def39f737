#include <gtest/gtest.h>

#include "gameplay/GameplayFixture.h"
#include "gameplay/PlatformScript.h"
#include "platform/render/Camera.h"

namespace pellora::test {
namespace {

class PlatformScriptTest : public GameplayTest {
protected:
    // A pooled normal platform, placed and initialised as the generator does.
    PlatformScript& Place(float fallTime, Vector3 at = {5, 0, 0}, int obstacleDir = 1, bool group = false) {
        // The copy is still inactive while its position and Init values are set, and goes live
        // with SetActive below. The default x of 5 is clear of the start-up platforms, which end
        // at about x 2.2.
        GameObject* go = group ? Pool().GetCommonPlatformGroup() : Pool().GetNormalPlatform();
        go->transform().SetPosition(at);
        auto* p = go->GetComponent<PlatformScript>();
        p->Init(nullptr, fallTime, obstacleDir);
        go->SetActive(true);
        return *p;
    }
    static bool Falling(const PlatformScript& p) { return p.my_Body->bodyType() == RigidbodyType2D::Dynamic; }
};

TEST_F(PlatformScriptTest, FallsAfterItsFallTimeAndIsSwitchedOffOneSecondLater) {
    LoadAndStart();
    Game().PlayerIsMove = true;
    PlatformScript& p = Place(1.5f);
    Frames(89);  // 1.483 s
    EXPECT_FALSE(Falling(p));
    EXPECT_TRUE(p.startTimer);
    Frames(2);  // 1.517 s
    EXPECT_TRUE(Falling(p));
    EXPECT_FALSE(p.startTimer);
    // Counted from the two frames above, 57 frames are 0.95 s and 61 are 1.017 s, so the
    // switch-off is caught between them.
    Frames(57);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_LT(p.transform().position().y, -0.5f) << "gravity takes it";
    Frames(4);
    EXPECT_FALSE(p.gameObject().activeSelf()) << "back in the pool";
    // Taken again, it stands still once more.
    PlatformScript& again = Place(5);
    // The same object comes back, so this shows that a body left dynamic by its fall is static
    // again after reuse.
    EXPECT_EQ(&again, &p);
    EXPECT_FALSE(Falling(again));
}

TEST_F(PlatformScriptTest, ZeroFallTimeWaitsForAFrameWithTimeInIt) {
    LoadAndStart();
    Game().PlayerIsMove = true;
    PlatformScript& p = Place(0);
    // No time passes in this frame, so the time left stays exactly 0, which must not yet count as
    // run out.
    engine->Step(0);
    EXPECT_FALSE(Falling(p));
    Frames();
    EXPECT_TRUE(Falling(p));
}

TEST_F(PlatformScriptTest, NothingFallsBeforeTheFirstHop) {
    LoadAndStart();
    PlatformScript& p = Place(0.5f);
    // Ten seconds are twenty times the fall time, but PlayerIsMove is still false and holds the
    // countdown.
    Frames(600);
    EXPECT_FALSE(Falling(p));
    EXPECT_TRUE(p.gameObject().activeSelf());
    for (const auto& h : Pool().normalPlatformList)
        if (h->activeSelf()) {
            EXPECT_EQ(h->GetComponent<PlatformScript>()->my_Body->bodyType(), RigidbodyType2D::Static);
        }
}

TEST_F(PlatformScriptTest, ObstacleDirectionZeroMirrorsTheObstacle) {
    LoadAndStart();
    struct Case {
        std::vector<int> dirs;
        Vector3 expected;
    };
    // Direction 0 negates the local x and sets z to 0, while direction 1 leaves the position
    // alone. The flip works on the current position and Init does not restore the first one, so
    // two calls with 0 bring x back to 0.8 but leave z at 0.
    const Case cases[] = {{{1}, {0.8f, 0.1f, 0.5f}}, {{0}, {-0.8f, 0.1f, 0}}, {{0, 0}, {0.8f, 0.1f, 0}}};
    for (const Case& c : cases) {
        GameObject* group = Pool().GetCommonPlatformGroup();
        auto* p = group->GetComponent<PlatformScript>();
        for (int dir : c.dirs) p->Init(nullptr, 5, dir);
        EXPECT_EQ(p->obstacle->transform().localPosition(), c.expected)
            << c.dirs.size() << " x " << c.dirs[0];
        group->SetActive(true);  // the next case takes a fresh copy
    }
}

TEST_F(PlatformScriptTest, FarBelowTheCameraItIsSwitchedOffWhileStillStanding) {
    LoadAndStart();
    Game().PlayerIsMove = true;
    // The limit below the camera lies between these two heights. A fall time of 100 s keeps the
    // countdown out of the result.
    PlatformScript& low = Place(100, {5, -6.5f, 0});
    PlatformScript& high = Place(100, {5, -5.5f, 0});
    // This hide is delayed by about a second too: 58 frames are 0.967 s and 62 are 1.033 s.
    Frames(58);
    EXPECT_TRUE(low.gameObject().activeSelf());
    Frames(4);
    EXPECT_FALSE(low.gameObject().activeSelf());
    EXPECT_FALSE(Falling(low));
    EXPECT_TRUE(high.gameObject().activeSelf());

    // Taken from the pool again and left below the camera, it goes the same way a second time:
    // nothing of the first hide is left waiting, or keeps the second from starting.
    PlatformScript& again = Place(100, {5, -6.5f, 0});
    ASSERT_EQ(&again, &low);
    Frames(58);
    EXPECT_TRUE(again.gameObject().activeSelf());
    Frames(4);
    EXPECT_FALSE(again.gameObject().activeSelf());
}

TEST_F(PlatformScriptTest, OneHideWaitsPerPlatformAndOneCutShortByThePoolIsStartedAgain) {
    LoadAndStart();
    Game().PlayerIsMove = true;
    const std::size_t before = engine->routines().Count();
    PlatformScript& low = Place(100, {5, -6.5f, 0});
    Frames(30);  // below the camera in every one of these frames
    EXPECT_EQ(engine->routines().Count(), before + 1);

    // Put back in the pool while its hide waits: the hide goes with it, and taken again below the
    // camera it is hidden a second later.
    low.gameObject().SetActive(false);
    PlatformScript& again = Place(100, {5, -6.5f, 0});
    ASSERT_EQ(&again, &low);
    Frames(58);
    EXPECT_TRUE(again.gameObject().activeSelf());
    Frames(4);
    EXPECT_FALSE(again.gameObject().activeSelf());
}

}  // namespace
}  // namespace pellora::test
