// The skin shop: the row's geometry, the index under the selection point, the glide on release,
// buying, selecting and going back.
#include "core/ManagerVars.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/RectTransform.h"
#include "ui/PanelTestSupport.h"
#include "ui/ShopPanel.h"

namespace pellora::test {
namespace {

// Exercises the skin shop by dragging the row with scripted touches and reading back where it
// rests, which skin it shows and what was saved. One number links most checks: the row moves 160
// units per skin, so skin i sits on the selection point at x = -160 * i. Saved data has to be
// written before the load that reads it, and frames must run after a release before the row is at
// rest. The last test leaves the fixture behind and opens the game's own scene in two window
// shapes, feeding the pointer by hand.
class ShopPanelTest : public PanelSceneTest {
protected:
    // The order is fixed: the save is written before Load reads it, and the shop is opened from
    // the loaded menu. Each call therefore starts from a new scene with the given save.
    void OpenShop(const Saved& s = {}) {
        Save(s);
        Load();
        Click("btn_Shop", 13);  // the release that opened it glides the row for 0.2 s
    }
    // Found anew each time, because a reference kept across a Load would point into the old scene.
    Transform& Row() { return At("ShopPanel/ScroolRect/Parent").transform(); }
    float RowX() { return Row().localPosition().x; }
    // The size belongs to the picture, the item's first child, and not to the item itself. The
    // selected picture measures 160 units and the others 80.
    Vector2 PictureSize(int item) {
        return Row().GetChild(item).GetChild(0).gameObject().GetComponent<RectTransform>()->sizeDelta;
    }
    ShopPanel& Shop() { return *At("ShopPanel").GetComponent<ShopPanel>(); }
    // Drags the row by `units` (canvas units; the screen shows two per pixel) and lifts the finger
    // unless told to hold.
    void Drag(float units, bool lift = true) {
        // Pressed on a picture: the selected one, or for long drags to the left item 3 (x 510 px).
        const float from = units < -600 ? 510.0f / 540 : 0.5f, to = from + units / 2 / 540;
        // Units become a fraction of the 540 px width through the two units per pixel. Drag(-250)
        // goes from 0.5 to 0.5 - 125 / 540 = 0.2685. Drag(-900) from the middle would end at
        // -0.33, off the screen, so it starts at 0.9444 and ends at 0.1111.
        std::string script =
            "0 down " + std::to_string(from) + " 0.5\n0.05 move " + std::to_string(to) + " 0.5\n";
        if (lift) script += "0.1 up\n";
        // No extra frames after the script, so a caller can still see the row before its glide has
        // finished.
        Play(script, 0);
    }
};

TEST_F(ShopPanelTest, TheRowIsBuiltOnceWithItsSizesAndPositions) {
    Saved s;
    s.skin = 2;
    s.unlocked = {true, false, true, false, false};
    OpenShop(s);
    auto& parent = *At("ShopPanel/ScroolRect/Parent").GetComponent<RectTransform>();
    // 1120 is seven spacings of 160, two more than there are skins.
    EXPECT_EQ(parent.sizeDelta, Vector2(1120, 302));
    ASSERT_EQ(Row().childCount(), 5);
    auto vars = ManagerVars::GetManagerVars();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Transform& item = Row().GetChild(i);
        // Items sit at 160, 320, 480, 640 and 800. Moving the row by -160 * i therefore brings
        // item i to 160, the selection point.
        EXPECT_EQ(item.localPosition(), Vector3(160.0f * (i + 1), 0, 0));
        const Image& picture = *item.GetChild(0).gameObject().GetComponent<Image>();
        EXPECT_EQ(picture.sprite, vars->skinSpriteList[i]);
        // Owned skins keep their full colour and the others are drawn at half brightness, so the
        // tint follows the save and not the selection.
        EXPECT_EQ(picture.color, s.unlocked[i] ? Color::White() : Color(0.5f, 0.5f, 0.5f, 1));
        EXPECT_EQ(PictureSize(i), i == 2 ? Vector2(160, 160) : Vector2(80, 80));
    }
    EXPECT_EQ(RowX(), -320) << "the saved skin starts on the selection point";
    EXPECT_EQ(TextAt("ShopPanel/txt_Name"), "Frost");
    EXPECT_TRUE(Active("ShopPanel/btn_Select"));
    EXPECT_FALSE(Active("ShopPanel/btn_Buy"));
}

TEST_F(ShopPanelTest, TheIndexRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float x;
        int index;
    };
    // The index is -x / 160, rounded with halves going to the even number: -80 is 0.5 and gives 0,
    // -240 is 1.5 and gives 2, -400 is 2.5 and gives 2, -560 is 3.5 and gives 4. Just past a half,
    // -81 already gives 1.
    for (const Case& c :
         {Case{0, 0}, Case{-80, 0}, Case{-240, 2}, Case{-250, 2}, Case{-400, 2}, Case{-560, 4}, Case{-81, 1}})
        EXPECT_EQ(ShopPanel::IndexAt(c.x), c.index) << c.x;
}

TEST_F(ShopPanelTest, ReleasingTheRowGlidesTheNearestItemOntoTheSelectionPoint) {
    struct Case {
        float drag;
        int index;
    };
    // The row has to glide in opposite directions: -250 (1.56 spacings) goes on left to -320,
    // while -400 (exactly 2.5) comes back right to it.
    for (const Case& c : {Case{-250, 2}, Case{-400, 2}}) {
        SCOPED_TRACE(c.drag);
        OpenShop();
        Drag(c.drag);
        // The index is already final while the row is still on its way; it follows the position
        // and does not wait for the glide.
        EXPECT_EQ(Shop().SelectIndex(), c.index);
        EXPECT_NE(RowX(), -320) << "still gliding";
        Frames(12);  // 0.2 s
        EXPECT_EQ(RowX(), -320);
        EXPECT_EQ(PictureSize(2), Vector2(160, 160));
        EXPECT_EQ(TextAt("ShopPanel/txt_Name"), "Frost");
        EXPECT_EQ(TextAt("ShopPanel/btn_Buy/txt_Price"), "100");
    }
}

TEST_F(ShopPanelTest, PastEitherEndTheRowShowsTheEndSkinAndComesBackIntoRange) {
    OpenShop();
    // Dragging right makes x positive, which would be a negative index, so the index has to be
    // held at 0.
    Drag(300, false);  // past the first item, finger still down
    EXPECT_GT(RowX(), 0);
    EXPECT_EQ(Shop().SelectIndex(), 0);
    EXPECT_EQ(TextAt("ShopPanel/txt_Name"), "Hopper");
    Play("0 up", 60);
    EXPECT_EQ(RowX(), 0);

    Drag(-900, false);  // past the last
    // -640 is the last skin, 4 * -160. Beyond it the index has to stay at 4, or the name and price
    // would be looked up past the end of their lists.
    EXPECT_LT(RowX(), -640);
    EXPECT_EQ(Shop().SelectIndex(), 4);
    EXPECT_EQ(TextAt("ShopPanel/txt_Name"), "Night");
    Play("0 up", 60);
    EXPECT_NEAR(RowX(), -640, 1e-3);
}

TEST_F(ShopPanelTest, TheRowDragsFromAnywhereAcrossTheScreenAtItsHeight) {
    // Skin 0 selected: the icons' centres are at 270, 350, 430, 510 and 590 px, 40 px wide.
    for (float px : {100.0f, 390.0f, 455.0f, 535.0f}) {  // left of the row; gaps between icons
        SCOPED_TRACE(px);
        OpenShop();
        // 80 px to the left are 160 units at two units per pixel, exactly one spacing, so the
        // finger alone brings skin 1 to the selection point. Even the press at 100 px ends on the
        // screen, at 20 px.
        const std::string from = std::to_string(px / 540), to = std::to_string((px - 80) / 540);
        Play("0 down " + from + " 0.5\n0.05 move " + to + " 0.5\n", 0);
        EXPECT_NEAR(RowX(), -160, 0.01) << "moved with the finger";
        Play("0 up", 12);
        EXPECT_EQ(Shop().SelectIndex(), 1);
        EXPECT_EQ(RowX(), -160);
    }
}

TEST_F(ShopPanelTest, BuyingNeedsThePriceAndDoesNotSelect) {
    // One diamond short and exactly enough: the price of 100 must be payable with the whole
    // balance, leaving 0.
    for (int diamonds : {99, 100}) {
        SCOPED_TRACE(diamonds);
        Saved s;
        s.diamonds = diamonds;
        OpenShop(s);
        RecordArg<std::string>(EventDefine::Hint, "hint");
        Drag(-160);
        Frames(12);
        ASSERT_EQ(TextAt("ShopPanel/btn_Buy/txt_Price"), "100");
        // Drops whatever was recorded on the way here, so the list holds only what the buy button
        // caused.
        events.clear();
        Click("btn_Buy");
        const bool bought = diamonds >= 100;
        EXPECT_EQ(events, bought ? std::vector<std::string>{} : std::vector<std::string>{"hint:钻石不足"});
        EXPECT_EQ(Stored().GetDiamondCount(), bought ? 0 : 99);
        EXPECT_EQ(Stored().GetSkinUnlocked()->at(1), bought);
        EXPECT_EQ(Row().GetChild(1).GetChild(0).gameObject().GetComponent<Image>()->color,
                  bought ? Color::White() : Color(0.5f, 0.5f, 0.5f, 1));
        EXPECT_EQ(Active("ShopPanel/btn_Select"), bought);
        EXPECT_EQ(Active("ShopPanel/btn_Buy"), !bought);
        EXPECT_EQ(TextAt("ShopPanel/Diamond/Text"), bought ? "0" : "99");
        // The save still names skin 0 in both cases, as buying changes ownership and not the skin
        // worn.
        EXPECT_EQ(Stored().GetSelectSkin(), 0);
        EXPECT_EQ(Visible().back(), bought ? "ShopPanel" : "Hint");
    }
}

TEST_F(ShopPanelTest, SelectSavesAndShowsTheSkinBackKeepsTheRowWhereItWas) {
    Saved s;
    // Skins 0 and 3 are owned. The first drag stops on skin 1, which is not, and the second goes
    // on to skin 3, which can be selected.
    s.unlocked = {true, false, false, true, false};
    OpenShop(s);
    RecordArg<int>(EventDefine::ChangeSkin, "skin");
    Drag(-160);
    Frames(12);
    Click("btn_Back");
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel"}));
    EXPECT_EQ(Stored().GetSelectSkin(), 0) << "back selects nothing";
    EXPECT_TRUE(events.empty());
    Click("btn_Shop");
    EXPECT_EQ(RowX(), -160) << "reopened where it was left";

    // Starts from -160, where the row was left, so 320 more units end at -480, which is skin 3.
    Drag(-320);
    Frames(12);
    Click("btn_Select");
    EXPECT_EQ(events, std::vector<std::string>{"skin:3"});
    EXPECT_EQ(Stored().GetSelectSkin(), 3);
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel"}));
    auto vars = ManagerVars::GetManagerVars();
    EXPECT_EQ(ImageAt("MainPanel/Btns/btn_Shop/Icon").sprite, vars->skinSpriteList[3]);
    // A new load rebuilds the menu, so the icon below has to come from the save and not from the
    // earlier event.
    Load();
    EXPECT_EQ(ImageAt("MainPanel/Btns/btn_Shop/Icon").sprite, vars->skinSpriteList[3])
        << "and at the next load";
}

// A stored index past the last skin becomes the last one when it is owned, else the first skin:
// the player never wears a skin that was not bought.
TEST_F(ShopPanelTest, StoredValuesOutOfRangeOpenTheShopOnTheNearestOwnedSkinOrTheFirst) {
    // A stored index of 9 is first limited to 4. In the first case skin 4 is not owned and the
    // choice falls back to skin 0, which counts as owned although its stored flag is false; that
    // list is also shorter than the row. In the second case skin 4 is owned and stays. The drag
    // pulls outward past whichever end the row opened on.
    const struct {
        const char* what;
        std::vector<bool> unlocked;
        float x;
        int skin;
        float drag;  // past the end of the row
    } cases[] = {
        {"the last skin not owned", {false}, 0, 0, 160},
        {"the last skin owned", {true, false, false, false, true}, -640, 4, -160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Saved s;
        s.skin = 9;
        s.unlocked = c.unlocked;
        // A negative balance has to be shown as 0.
        s.diamonds = -49;
        // Taken before the load, so errors raised while the save is being read are counted too.
        const auto errors = engine->errorCount();
        OpenShop(s);
        EXPECT_EQ(RowX(), c.x);
        EXPECT_EQ(TextAt("ShopPanel/txt_Name"), ManagerVars::GetManagerVars()->skinNameList[c.skin]);
        EXPECT_FALSE(Active("ShopPanel/btn_Buy")) << "an owned skin";
        EXPECT_TRUE(Active("ShopPanel/btn_Select"));
        EXPECT_EQ(Game().GetCurrentSelectedSkin(), c.skin);
        EXPECT_EQ(TextAt("ShopPanel/Diamond/Text"), "0");
        ASSERT_EQ(Row().childCount(), 5);
        EXPECT_EQ(Row().GetChild(0).GetChild(0).gameObject().GetComponent<Image>()->color, Color::White())
            << "the first skin is owned";
        Drag(c.drag);
        // The drag went past the end, so the row has to come back to the same x it opened on.
        Frames(12);
        EXPECT_EQ(RowX(), c.x);
        EXPECT_EQ(engine->errorCount(), errors) << "nothing raised at load, in the shop or by the character";
    }
}

TEST_F(ShopPanelTest, TheReportNamesLabelsByPathWithIndexesForSharedNames) {
    OpenShop();
    // Puts a label on the third picture so that the report has text to list under a name shared by
    // all the items. The expected path carries the zero-based index [2] on Item, and none on
    // Picture, which has no sibling of the same name.
    auto* label = Row().GetChild(2).GetChild(0).gameObject().AddComponent<Text>();
    label->SetText("two");
    const auto ui = UiReport::Build();
    EXPECT_EQ(ui["texts"]["ShopPanel/ScroolRect/Parent/Item[2]/Picture"], "two");
    EXPECT_EQ(ui["texts"]["ShopPanel/txt_Name"], "Hopper");
    EXPECT_FALSE(ui["texts"].contains("GamePanel/txt_Score")) << "hidden labels are left out";
    EXPECT_EQ(ui["shop"]["selectIndex"], 0);
    EXPECT_EQ(ui["timeScale"], 1.0);
}

// The game's own scene: in a portrait and a wide window, a press anywhere at the row's height where
// an icon or the gap beside one is drawn drags the row.
TEST(ShopPanelScene, TheRowDragsFromEveryIconAndGapOnScreen) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{540, 960}, Case{1000, 600}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TempDir data;
        Application::SetPersistentDataPath(data.path());
        // The saved data path is set before the engine loads the scene, and the window is opened
        // before the engine that uses it.
        Window::Open({c.width, c.height, true});
        {
            Engine engine(Engine::Options{AssetsLocation::Folder(), 3});
            engine.LoadSceneNow("Main");
            engine.Step(1.0 / 60);
            // The loop below feeds the pointer itself; input read by the event system could
            // interfere with its presses.
            EventSystem::SetReadInput(false);
            EventCenter::Broadcast(EventDefine::ShowShopPanel);
            engine.Step(1.0 / 60);
            Transform& row =
                SceneManager::GetActiveScene().FindPath("Canvas/ShopPanel/ScroolRect/Parent")->transform();
            const float start = row.localPosition().x;
            int tried = 0;
            for (int i = 0; i < row.childCount(); ++i) {
                const ScreenRect icon =
                    row.GetChild(i).GetChild(0).gameObject().GetComponent<RectTransform>()->screenRect();
                // Item 0 is selected and drawn larger, so its width is divided by its own size;
                // otherwise its scale would come out too large. If 80 units are drawn 40 px wide
                // the scale is 0.5, and the 40 px drag below moves the row by 80 units.
                const float pixelsPerUnit =
                    icon.w / (i == 0 ? ShopPanel::kSelectedSize : ShopPanel::kItemSize);
                // screenRect counts y from the top, the pointer from the bottom.
                const float y = static_cast<float>(c.height) - (icon.y + icon.h / 2);
                // The icon's centre and the middle of the gap after it (half a spacing on).
                for (float x : {icon.x + icon.w / 2,
                                icon.x + icon.w / 2 + ShopPanel::kItemSpacing / 2 * pixelsPerUnit}) {
                    // In a narrow window some icons lie beyond the edge, where no press can land.
                    // The count kept below stops the test from passing with too few points tried.
                    if (x < 0 || x >= static_cast<float>(c.width)) continue;
                    SCOPED_TRACE("item " + std::to_string(i) + " at x " + std::to_string(x));
                    ++tried;
                    EventSystem::ProcessPointer({{x, y}, true, false});
                    EventSystem::ProcessPointer({{x - 40, y}, false, false});
                    // Compared while the pointer is still down, before the release can send the
                    // row gliding to a skin.
                    EXPECT_NEAR(row.localPosition().x, start - 40 / pixelsPerUnit, 0.01);
                    EventSystem::ProcessPointer({{x - 40, y}, false, true});
                    // No engine step runs inside the loop, so the row is put back by hand and each
                    // press starts from the same position.
                    row.SetLocalPosition({start, 0, 0});
                }
            }
            EXPECT_GE(tried, 6) << "the icons drawn on screen and the gaps between them";
            // The switch is static and would leave later tests without input.
            EventSystem::SetReadInput(true);
        }
        // Comes after the inner block has destroyed the engine, and before the next window shape,
        // which then starts with no listeners left from this one.
        EventCenter::Clear();
        Window::Close();
    }
}

}  // namespace
}  // namespace pellora::test
