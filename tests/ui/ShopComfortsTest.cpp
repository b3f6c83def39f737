// What players reach for in the shop and the menus: the mouse wheel steps along the row of skins,
// a button under the mouse shows it (the focus ring follows the mouse), and the buy button looks
// out of reach while the diamonds fall short of the price, yet still says why when pressed.
#include <SDL.h>

#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/RectTransform.h"
#include "ui/PanelTestSupport.h"

namespace pellora::test {
namespace {

class ShopComfortsTest : public PanelSceneTest {
protected:
    void OpenShop(const Saved& s = {}) {
        Save(s);
        Load();
        Click("btn_Shop", 13);
    }
    std::string FocusedName() {
        Button* b = FocusNavigator::Focused();
        return b ? b->gameObject().name() : "(none)";
    }
    // A real mouse moving to a point (window pixels, origin top left), or to an object's centre.
    void MouseTo(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = 0;
        e.motion.x = x;
        e.motion.y = y;
        InputSystem::HandleEvent(e);
        Frames(1);
    }
    void MouseOver(const std::string& path) {
        const ScreenRect r = At(path).GetComponent<RectTransform>()->screenRect();
        MouseTo(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
    }
};

TEST_F(ShopComfortsTest, TheWheelStepsAlongTheRowAndStopsAtItsEnds) {
    OpenShop();
    auto vars = ManagerVars::GetManagerVars();
    struct Step {
        const char* wheel;
        std::size_t skin;
    };
    for (const Step& s : {Step{"-1", 1}, Step{"-2", 3}, Step{"-5", 4}, Step{"1", 3}, Step{"9", 0}, Step{"0.3", 0}}) {
        SCOPED_TRACE(s.wheel);
        Play(std::string("0 wheel ") + s.wheel, 15);
        EXPECT_EQ(TextAt("ShopPanel/txt_Name"), vars->skinNameList.at(s.skin));
        EXPECT_FLOAT_EQ(At("ShopPanel/ScroolRect/Parent").transform().localPosition().x,
                        -160.0f * static_cast<float>(s.skin))
            << "the row glides to the skin";
    }
    Click("btn_Back", 2);
    Play("0 wheel -1", 2);
    EXPECT_FALSE(Active("ShopPanel")) << "the wheel does nothing on the menu";
}

TEST_F(ShopComfortsTest, TheBuyButtonLooksOutOfReachWhileTheDiamondsFallShortAndStillSaysWhy) {
    for (int diamonds : {99, 100}) {
        SCOPED_TRACE(diamonds);
        Saved s;
        s.diamonds = diamonds;
        OpenShop(s);
        Play("0 wheel -1", 15);
        ASSERT_EQ(TextAt("ShopPanel/btn_Buy/txt_Price"), "100");
        const bool affordable = diamonds >= 100;
        EXPECT_EQ(ImageAt("ShopPanel/btn_Buy").color == Color::White(), affordable);
        EXPECT_EQ(At("ShopPanel/btn_Buy/txt_Price").GetComponent<Text>()->color == Color::White(), affordable);
        EXPECT_TRUE(At("ShopPanel/btn_Buy").GetComponent<Button>()->interactable) << "it still takes presses";
        Click("btn_Buy", 2);
        EXPECT_EQ(Visible().back(), affordable ? "ShopPanel" : "Hint");
        TearDown();
        SetUp();
    }
}

TEST_F(ShopComfortsTest, TheFocusFollowsTheMouseOverButtonsButNotATouch) {
    Load();
    Frames(1);
    EXPECT_EQ(FocusedName(), "btn_Start");
    MouseOver("MainPanel/Btns/btn_Shop");
    EXPECT_EQ(FocusedName(), "btn_Shop") << "the button under the mouse shows it";
    MouseOver("MainPanel/Btns/btn_Reset");
    EXPECT_EQ(FocusedName(), "btn_Reset");
    MouseTo(4, 4);
    EXPECT_EQ(FocusedName(), "btn_Reset") << "off the buttons the focus stays";
    Play("0 move 0.5 0.5", 2);
    EXPECT_EQ(FocusedName(), "btn_Reset") << "a finger sliding is no hover";
}

}  // namespace
}  // namespace pellora::test
