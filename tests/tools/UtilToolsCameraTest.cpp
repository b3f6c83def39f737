/*
 * Checks how a world point becomes screen pixels plus a depth under an orthographic camera. The
 * fixture sets a 400 by 200 screen after the base set-up and puts the old size back before the
 * base tear-down, because the size is static state that would leak into later tests. An empty
 * camera handle must throw.
 */
#include <gtest/gtest.h>

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"
#include "tools/UtilTools.h"

namespace pellora::test {
namespace {

class WordToCanvasPosTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_OldWidth = Screen::width();
        m_OldHeight = Screen::height();
        Screen::SetSize(400, 200);
    }
    void TearDown() override {
        Screen::SetSize(m_OldWidth, m_OldHeight);
        EngineTest::TearDown();
    }

private:
    int m_OldWidth = 0, m_OldHeight = 0;
};

TEST_F(WordToCanvasPosTest, ScreenPixelsAndDepthOfAWorldPoint) {
    auto* go = GameObject::Create("Cam");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 5;  // 200 px / 10 units = 20 px per unit
    go->transform().SetPosition({1, 2, -10});
    struct Case {
        Vector3 world, screen;
    };
    // The camera's own x and y land mid-screen at (200, 100). From there the origin gives x = 200
    // - 1 * 20 = 180, y = 100 - 2 * 20 = 60 and depth 0 - (-10) = 10.
    for (const Case& c :
         {Case{{1, 2, 0}, {200, 100, 10}}, Case{{0, 0, 0}, {180, 60, 10}}, Case{{-9, 7, 5}, {0, 200, 15}}}) {
        Vector3 s = UtilTools::WordToCanvasPos(cam, nullptr, c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-4);
        EXPECT_NEAR(s.y, c.screen.y, 1e-4);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    }
    EXPECT_THROW(UtilTools::WordToCanvasPos(Handle<Camera>(), nullptr, {}), NullReferenceError);
}

}  // namespace
}  // namespace pellora::test
