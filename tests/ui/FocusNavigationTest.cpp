// The panels without a mouse: a visible focus on the front panel that keys and a controller (input
// scripts' `key` and `pad` lines) move and press, and Escape or B backing out of each panel.
#include <SDL.h>

#include <string>

#include "platform/input/InputSystem.h"
#include "platform/widgets/FocusNavigator.h"
#include "ui/PanelTestSupport.h"
#include "ui/ShopPanel.h"

namespace pellora::test {
namespace {

class FocusNavigationTest : public PanelSceneTest {
protected:
    // Focused() returns null when no button has the focus, as during a run, and that becomes
    // "(none)" so the expectations can compare plain names.
    std::string FocusedName() {
        Button* b = FocusNavigator::Focused();
        return b ? b->gameObject().name() : "(none)";
    }
};

TEST_F(FocusNavigationTest, KeysAndPadMoveTheMenuFocusAndTheRingShowsIt) {
    Load();
    Frames(1);
    EXPECT_EQ(FocusedName(), "btn_Start") << "the play button first";
    // Filled after the first step only, with the focus on btn_Rank, and compared at the end with a
    // picture taken when the focus is back on btn_Start.
    SurfacePtr away(nullptr, &SDL_FreeSurface);  // drawn while the focus is off the play button
    struct Step {
        const char* lines;
        const char* focused;
    };
    auto shift = [](bool down) {
        // Key names with a space cannot be scripted: a real key event holds Shift.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = SDLK_LSHIFT;
        InputSystem::HandleEvent(e);
    };
    // The steps form one chain, each starting where the last one left the focus, so reordering or
    // removing one changes what the later ones should give. Shift+Tab from btn_Start wraps
    // backwards to btn_Reset, and the final step must end on btn_Start for the ring check below.
    for (const Step& s :
         {Step{"0 key Down", "btn_Rank"}, Step{"0 key Right", "btn_Sound"},
          Step{"0 pad dpright", "btn_Reset"}, Step{"0 key Right", "btn_Reset"},  // the row's end
          Step{"0 key Tab", "btn_Start"},                                        // wraps round
          Step{"shift 0 key Tab", "btn_Reset"}, Step{"0 pad dpleft", "btn_Sound"},
          Step{"0 pad dpup", "btn_Start"}}) {
        const std::string lines = s.lines;
        // The "shift " mark belongs to this table, not to the input script, so its six characters
        // are cut off before Play. Shift is released straight afterwards, or the later steps would
        // run with it held.
        const bool shifted = lines.starts_with("shift ");
        if (shifted) shift(true);
        Play(shifted ? lines.substr(6) : lines);
        if (shifted) shift(false);
        EXPECT_EQ(FocusedName(), s.focused) << s.lines;
        if (!away) away = Draw();
    }
    EXPECT_TRUE(Game().IsGameStarted == false) << "moving the focus pressed nothing";
    EXPECT_FALSE(InputSystem::directionTaps()) << "the arrows and D-pad tap no half of the screen here";

    // The ring: a bright yellow pixel just outside the focused play button's edge.
    const auto ringed = Draw();
    LayoutNode node;
    ASSERT_TRUE(WidgetLayout::Resolve(At("MainPanel/btn_Start"), node));
    // The sample point is halfway along the button's width and 9 above its top edge, which is
    // outside the button itself.
    const int x = static_cast<int>(node.rect.x + node.rect.w * 0.5f), y = static_cast<int>(node.rect.y - 9);
    const Rgb ring = PixelAt(ringed.get(), x, y);
    // Comparing the same pixel in both pictures proves that the colour comes from the focus and
    // not from the backdrop.
    EXPECT_NE(ring, PixelAt(away.get(), x, y)) << "drawn only where the focus is";
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 170);
    EXPECT_LT(ring.b, 120);
}

TEST_F(FocusNavigationTest, EnterSpaceAndPadAPressTheFocusedButton) {
    Load();
    Play("0 key Down");  // btn_Rank
    Play("0 key Space", 30);
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel", "RankPanel"}));
    EXPECT_EQ(FocusedName(), "btn_Close") << "the panel in front takes the focus";
    Play("0 pad a", 30);
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel"}));
    EXPECT_EQ(FocusedName(), "btn_Rank") << "back on the button that opened it";
    Play("0 key Up");
    Play("0 key Return");
    EXPECT_TRUE(Game().IsGameStarted);
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"GamePanel"}));
    EXPECT_EQ(FocusedName(), "(none)") << "a run has no focus";
    Frames(1);
    EXPECT_TRUE(InputSystem::directionTaps()) << "in a run the arrows and D-pad hop again";
}

TEST_F(FocusNavigationTest, EscapeAndPadBBackOutOfEveryPanelAndPauseARun) {
    struct Case {
        const char* opener;
        const char* panel;
    };
    // Escape and the B button go through the same cases, since they must act alike.
    for (const char* back : {"key Escape", "pad b"}) {
        for (const Case& c : {Case{"btn_Rank", "RankPanel"}, Case{"btn_Shop", "ShopPanel"},
                              Case{"btn_Reset", "ResetPanel"}}) {
            SCOPED_TRACE(std::string(back) + " out of " + c.panel);
            // A fresh save and load for each case keep one panel's outcome from reaching the next.
            // The default save holds 10 diamonds, the count checked after backing out.
            Save({});
            Load();
            Click(c.opener, 30);
            ASSERT_TRUE(Active(c.panel));
            Play(std::string("0 ") + back, 30);
            EXPECT_FALSE(Active(c.panel));
            EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel"}));
            EXPECT_EQ(Stored().GetDiamondCount(), 10) << "backing out of the reset dialog resets nothing";
        }
        // In a run, backing out pauses it; the same again resumes.
        Load();
        Click("btn_Start");
        Play(std::string("0 ") + back);
        EXPECT_TRUE(Game().IsPause);
        EXPECT_TRUE(Active("GamePanel/Paused"));
        Play(std::string("0 ") + back);
        EXPECT_FALSE(Game().IsPause);
    }
    Click("btn_Start");
    Play("0 pad start");
    EXPECT_TRUE(Game().IsPause) << "Start pauses";
    Play("0 pad start");
    EXPECT_FALSE(Game().IsPause);
}

TEST_F(FocusNavigationTest, BackingOutOfAPanelPutsTheFocusBackOnTheButtonThatOpenedIt) {
    struct Case {
        const char* opener;
        int tabs;  // from the menu's first button, in hierarchy order
        const char* panel;
        const char* first;  // the panel's own first button
    };
    for (const char* back : {"key Escape", "pad b"}) {
        for (const Case& c :
             {Case{"btn_Shop", 1, "ShopPanel", "btn_Select"}, Case{"btn_Rank", 2, "RankPanel", "btn_Close"},
              Case{"btn_Reset", 4, "ResetPanel", "btn_No"}}) {
            SCOPED_TRACE(std::string(back) + " out of " + c.panel);
            Load();
            Frames(1);
            for (int i = 0; i < c.tabs; ++i) Play("0 key Tab");
            ASSERT_EQ(FocusedName(), c.opener);
            Play("0 key Return", 30);
            ASSERT_TRUE(Active(c.panel));
            EXPECT_EQ(FocusedName(), c.first) << "the panel in front has the focus";
            if (std::string(c.panel) == "ShopPanel") Play("0 key Up");  // to btn_Back
            Play(std::string("0 ") + back, 30);
            ASSERT_FALSE(Active(c.panel));
            EXPECT_EQ(FocusedName(), c.opener);
            // Opened again, the panel starts on its own first button, and closed again, the focus
            // comes back to its opener once more.
            Play("0 key Return", 30);
            EXPECT_EQ(FocusedName(), c.first);
            Play(std::string("0 ") + back, 30);
            EXPECT_EQ(FocusedName(), c.opener);
        }
    }
    // The ranking over the game-over card.
    Load(true);
    Game().IsGameOver = true;
    EventCenter::Broadcast(EventDefine::ShowGameOverPanel);
    Frames(30);
    ASSERT_EQ(FocusedName(), "btn_Restart");
    Play("0 key Tab");
    ASSERT_EQ(FocusedName(), "btn_Rank");
    Play("0 key Return", 30);
    ASSERT_TRUE(Active("RankPanel"));
    Play("0 key Escape", 30);
    EXPECT_FALSE(Active("RankPanel"));
    EXPECT_EQ(FocusedName(), "btn_Rank") << "on the card's ranking button, not on Restart";
}

TEST_F(FocusNavigationTest, InTheShopLeftAndRightBrowseTheSkinsAndTheFocusStaysOnItsButtons) {
    Save({.diamonds = 500});
    Load();
    Click("btn_Shop", 30);
    EXPECT_EQ(FocusedName(), "btn_Select") << "the owned skin's select button";
    Play("0 key Right", 30);
    auto* shop = Object::FindObjectOfType<ShopPanel>();
    EXPECT_EQ(shop->SelectIndex(), 1);
    EXPECT_EQ(FocusedName(), "btn_Buy") << "skin 1 is for sale: the focus follows to the buy button";
    Play("0 pad a", 2);
    EXPECT_TRUE(Stored().GetSkinUnlocked().value().at(1)) << "bought with A";
    Play("0 pad dpleft", 30);
    EXPECT_EQ(shop->SelectIndex(), 0);
    // Past either end the row stays on the first or the last skin.
    Play("0 key Left", 30);
    EXPECT_EQ(shop->SelectIndex(), 0);
    EXPECT_FLOAT_EQ(shop->ContentX(), 0);
    const int skins = At("ShopPanel/ScroolRect/Parent").transform().childCount();
    for (int i = 0; i <= skins; ++i) Play("0 key Right", 30);
    EXPECT_EQ(shop->SelectIndex(), skins - 1);
    EXPECT_FLOAT_EQ(shop->ContentX(), -160.0f * static_cast<float>(skins - 1));
    for (int i = 0; i < skins; ++i) Play("0 key Left", 30);
    EXPECT_EQ(shop->SelectIndex(), 0);
    Play("0 key Up");
    EXPECT_EQ(FocusedName(), "btn_Back");
}

}  // namespace
}  // namespace pellora::test
