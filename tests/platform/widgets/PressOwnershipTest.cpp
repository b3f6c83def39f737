// A press belongs to whoever received it: one that the interface took is never a gameplay tap, in
// its frame or in later frames of the same press, whatever the button's handler does. The mouse is
// fed through SDL's event queue, as a real one's would be.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetFind.h"
#include "support/SdlMouse.h"

namespace pellora::test {
namespace {

// What gameplay sees of the primary pointer in each frame's update.
struct Seen {
    bool down;
    bool outside;
    bool operator==(const Seen&) const = default;
};

class PressProbe : public Behaviour {
public:
    void Update() override {
        seen.push_back({Input::GetMouseButtonDown(0), EventSystem::PressBeganOutsideInterface()});
    }
    std::vector<Seen> seen;
};

class PressOwnershipTest : public HeadlessRenderTest {
protected:
    PressOwnershipTest() : HeadlessRenderTest("widgets", 540, 960) {}
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        GameObject* go = GameObject::Create("Probe");
        DontDestroyOnLoad(go);  // it watches across a reload
        probe = go->AddComponent<PressProbe>();
        LoadPanel();
    }
    void LoadPanel() {
        engine->LoadSceneNow("Panel");
        // The dimmer behind the button catches nothing here, so the rest of the screen is the game's.
        GameObject::Find("Canvas/Panel")->GetComponent<Image>()->raycastTarget = false;
    }
    Button& Start() { return *WidgetFind::Child<Button>(*GameObject::Find("Canvas/Panel"), "btn_Start"); }

    // One frame of the probe: what it saw in it.
    Seen Frame() {
        probe->seen.clear();
        Frames(1);
        EXPECT_EQ(probe->seen.size(), 1u);
        return probe->seen.empty() ? Seen{} : probe->seen.back();
    }

    static constexpr Vector2 kOnButton{270, 580};  // the button's centre (screen pixels, from the bottom)
    static constexpr Vector2 kEmpty{270, 780};
    SdlEventQueue events;
    PressProbe* probe = nullptr;
};

TEST_F(PressOwnershipTest, APressTheInterfaceTookIsNoTapWhateverItsHandlerDoes) {
    struct Case {
        const char* handler;
        int holdFrames;  // frames between press and release; 0: both in one frame (a quick click)
        std::function<void(Button&)> onClick;
        bool leavesTheSpotEmpty = true;  // a reload puts a new button in the old one's place
    };
    const Case cases[] = {
        {"hides its panel", 0, [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
        {"moves away", 0,
         [](Button& b) {
             b.transform().SetLocalPosition({0, -1000, 0});
         }},
        {"reloads the scene", 0, [](Button&) { SceneManager::LoadScene("Panel"); }, false},
        {"hides its panel after a held press", 2,
         [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        int clicks = 0;
        Button& button = Start();
        button.onClick.AddListener([&clicks, &c, &button] {
            ++clicks;
            c.onClick(button);
        });
        PushMouseButton(SDL_MOUSEBUTTONDOWN, kOnButton);
        if (c.holdFrames == 0) PushMouseButton(SDL_MOUSEBUTTONUP, kOnButton);
        EXPECT_EQ(Frame(), (Seen{true, false})) << "the press's own frame";
        for (int i = 0; i < c.holdFrames; ++i) EXPECT_EQ(Frame(), (Seen{false, false})) << "held";
        if (c.holdFrames > 0) {
            PushMouseButton(SDL_MOUSEBUTTONUP, kOnButton);
            EXPECT_EQ(Frame(), (Seen{false, false})) << "the release's frame";
        }
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(Frame(), (Seen{false, false})) << "after the click";
        if (c.leavesTheSpotEmpty) {
            EXPECT_FALSE(EventSystem::IsPointerOverGameObject(kOnButton));
        }

        // The next press, where the interface is not, is the game's again.
        LoadPanel();
        PushQuickClick(kEmpty);
        EXPECT_EQ(Frame(), (Seen{true, true}));
        EXPECT_EQ(Frame(), (Seen{false, true}));
    }
}

}  // namespace
}  // namespace pellora::test
