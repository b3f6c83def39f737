// Quitting from the keyboard or a controller: Escape or B on the main menu and on the login page
// ask "Quit Pellora?" with No focused; Yes ends the program as closing the window does, No (or
// backing out again) leaves it running. Elsewhere Escape keeps its own meaning.
#include <SDL.h>

#include "platform/engine/Application.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/Text.h"
#include "ui/GameScreenTest.h"

namespace pellora::test {
namespace {

class QuitPanelTest : public GameScreenTest {
protected:
    std::string FocusedName() {
        Button* b = FocusNavigator::Focused();
        return b ? b->gameObject().name() : "(none)";
    }
};

TEST_F(QuitPanelTest, EscapeOrBOnTheMenuAndTheLoginPageAsksAndOnlyYesQuits) {
    struct Case {
        const char* scene;
        const char* panel;
        const char* back;  // the script line that backs out
    };
    for (const Case c :
         {Case{"Main", "Canvas/QuitPanel", "key Escape"}, Case{"Main", "Canvas/QuitPanel", "pad b"},
          Case{"Login", "Canvas/QuitPanel", "key Escape"}, Case{"Login", "Canvas/QuitPanel", "pad b"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.back);
        Start(c.scene);
        EXPECT_FALSE(Active(c.panel));
        Play(std::string("0 ") + c.back, 20);
        ASSERT_TRUE(Active(c.panel)) << "backing out asks";
        EXPECT_EQ(Find(std::string(c.panel) + "/Dialog/txt_Question")->GetComponent<Text>()->GetText(),
                  "Quit Pellora?");
        EXPECT_EQ(FocusedName(), "btn_No") << "No is the safe choice";
        Play("0 key Return", 30);
        EXPECT_FALSE(Active(c.panel)) << "No closes the dialog";
        EXPECT_FALSE(Application::quitRequested());
        Play(std::string("0 ") + c.back, 20);
        Play(std::string("0 ") + c.back, 30);
        EXPECT_FALSE(Active(c.panel)) << "backing out of the dialog is No";
        EXPECT_FALSE(Application::quitRequested());
        Play(std::string("0 ") + c.back, 20);
        Play("0 click btn_Yes", 1);
        EXPECT_TRUE(Application::quitRequested()) << "Yes ends the program";
        TearDown();
        SetUp();
    }
}

TEST_F(QuitPanelTest, EscapeElsewhereKeepsItsMeaning) {
    Start("Main");
    Play("0 click btn_Shop", 20);
    ASSERT_TRUE(Active("Canvas/ShopPanel"));
    Play("0 key Escape", 20);
    EXPECT_FALSE(Active("Canvas/ShopPanel")) << "Escape leaves the shop";
    EXPECT_FALSE(Active("Canvas/QuitPanel")) << "and asks nothing";
    Play("0 click btn_Start", 20);
    Play("0 key Escape", 20);
    EXPECT_FALSE(Active("Canvas/QuitPanel")) << "a run is not the menu";
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
}  // namespace pellora::test
