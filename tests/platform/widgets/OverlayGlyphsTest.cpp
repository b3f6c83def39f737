// The overlay makes glyphs when a text first needs them: characters outside Latin-1 are drawn as
// themselves in the very frame they first appear, and a button pressed in that frame counts once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/widgets/ImmediateGui.h"
#include "platform/widgets/RectTransform.h"

namespace pellora::test {
namespace {

class OverlayGlyphsTest : public HeadlessRenderTest {
protected:
    OverlayGlyphsTest() : HeadlessRenderTest("widgets", 540, 960) {}
    // Lit pixels of a 64x64 cell at (x, y), as a bit pattern.
    static std::vector<bool> Cell(SDL_Surface* s, int x0, int y0) {
        std::vector<bool> lit;
        for (int y = y0; y < y0 + 64; ++y)
            for (int x = x0; x < x0 + 64; ++x) lit.push_back(PixelAt(s, x, y).r > 128);
        return lit;
    }
    static int Count(const std::vector<bool>& bits) {
        int n = 0;
        for (bool b : bits) n += b;
        return n;
    }
};

TEST_F(OverlayGlyphsTest, NewCharactersAreDrawnInTheFrameTheyFirstAppear) {
    auto* owner = GameObject::Create("Logw")->AddComponent<RectTransform>();
    std::vector<std::string> texts = {"A", "B", "C"};
    int pressed = 0;
    OverlaySystem::AddDrawer(owner, [&] {
        if (GUI::Button({300, 0, 200, 100}, "Clear Log")) ++pressed;
        for (int i = 0; i < 3; ++i)
            GUI::Label({static_cast<float>(i * 100), 200, 64, 64}, texts[i], GUIStyle{48});
    });
    auto* overlay = engine->GetSystem<OverlaySystem>();
    overlay->SetPointer({400, 50}, false);
    Frames(1);
    overlay->SetPointer({400, 50}, true);
    Frames(1);
    // Three characters the start-up atlas does not hold, and a release of the button, in one frame.
    texts = {"钻", "石", "钻"};
    overlay->SetPointer({400, 50}, false);
    Frames(1);
    auto px = Draw();
    auto first = Cell(px.get(), 0, 200), second = Cell(px.get(), 100, 200), third = Cell(px.get(), 200, 200);
    EXPECT_GT(Count(first), 40);
    EXPECT_GT(Count(second), 40);
    EXPECT_NE(first, second);  // two glyphs of their own, not the fallback twice
    EXPECT_EQ(first, third);
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace pellora::test
