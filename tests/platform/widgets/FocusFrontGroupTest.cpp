// Which panel holds the keyboard focus: the highest canvas, then the last group in hierarchy order,
// followed as groups are switched on and off, reordered and destroyed.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/FocusGroup.h"
#include "platform/widgets/FocusNavigator.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

class FocusFrontGroupTest : public EngineTest {
protected:
    FocusFrontGroupTest() : EngineTest("widgets") {}
    static GameObject* Canvas(const char* name, int sortingOrder) {
        auto* go = GameObject::Create(name);
        go->AddComponent<pellora::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    static FocusGroup* Group(GameObject* canvas, const char* name) {
        auto* go = GameObject::Create(name);
        go->transform().SetParent(&canvas->transform(), false);
        return go->AddComponent<FocusGroup>();
    }
    std::string Front() {
        Frames(1);
        FocusGroup* g = FocusNavigator::FrontGroup();
        return g ? g->gameObject().name() : "(none)";
    }
};

TEST_F(FocusFrontGroupTest, TheHighestCanvasThenTheLastInHierarchyOrderWins) {
    GameObject* high = Canvas("High", 5);  // a root before the lower canvas: order beats place
    GameObject* low = Canvas("Low", 0);
    FocusGroup* a = Group(low, "A");
    FocusGroup* b = Group(low, "B");
    FocusGroup* c = Group(high, "C");
    EXPECT_EQ(Front(), "C");
    high->SetActive(false);
    EXPECT_EQ(Front(), "B") << "the later of two on one canvas";
    a->transform().SetAsLastSibling();
    EXPECT_EQ(Front(), "A") << "reordering alone moves the front";
    a->SetEnabled(false);
    EXPECT_EQ(Front(), "B");
    high->SetActive(true);
    EXPECT_EQ(Front(), "C");
    high->GetComponent<pellora::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Front(), "B") << "the canvas's order is read afresh";
    c->SetEnabled(false);
    DestroyImmediate(&b->gameObject());
    EXPECT_EQ(Front(), "(none)");
    a->SetEnabled(true);
    EXPECT_EQ(Front(), "A");
}

}  // namespace
}  // namespace pellora::test
