/*
 * Checks copying of templates and scene objects with Instantiate, and the cache behind
 * Resources::Load. A template is loaded as an object tree that never runs; copying it creates live
 * objects whose lifecycle calls land in the shared Journal. The cache test follows one text asset
 * through loading, unloading and trimming, where the pointers held by the test decide what counts
 * as unused.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/TestComponents.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

class TemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Entries left by earlier tests would break the comparisons of the whole journal.
        Journal().clear();
    }
};

TEST_F(TemplateTest, ACopyIsDeepIndependentAndItsInnerReferencesPointIntoTheCopy) {
    auto pair = Resources::Load<Template>("Prefabs/Pair");
    ASSERT_TRUE(pair);
    EXPECT_TRUE(Journal().empty()) << "a template's objects never run";
    GameObject& original = pair->root();

    GameObject* copy = Instantiate(original);
    EXPECT_EQ(copy->name(), "Pair(Clone)");
    EXPECT_EQ(copy->tag(), "Platform");
    EXPECT_EQ(copy->layer(), 1);
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 0}));
    auto* linker = copy->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_FLOAT_EQ(linker->speed, 2.5f);
    EXPECT_EQ(linker->label, "pair");
    GameObject* child = &copy->transform().GetChild(0).gameObject();
    EXPECT_EQ(linker->target.Get(), child) << "reference remapped to the copy's child";
    EXPECT_EQ(linker->recorder.Get(), child->GetComponent<Recorder>());
    // The root adds no entry, since Linker does not write to the journal.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:Child", "OnEnable:Child"})) << "a copy is created at once";

    // Changes a field, the transform and a child's name in the copy, so that sharing at any of
    // these levels would show up in the original.
    linker->speed = 9;
    copy->transform().SetLocalPosition({5, 5});
    child->SetName("Renamed");
    EXPECT_FLOAT_EQ(original.GetComponent<Linker>()->speed, 2.5f);
    EXPECT_EQ(original.transform().localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(original.transform().GetChild(0).gameObject().name(), "Child");

    // The source is now a live, changed object and not the template, hence the speed of 9 instead
    // of 2.5.
    GameObject* second = Instantiate(*copy);
    EXPECT_FLOAT_EQ(second->GetComponent<Linker>()->speed, 9.0f) << "copying a scene object copies its current fields";
    EXPECT_NE(second->GetComponent<Linker>()->target.Get(), child);
}

TEST_F(TemplateTest, AnInactiveCopyIsCreatedOnlyWhenActivatedAndParentedCopiesFollowTheParent) {
    auto pair = Resources::Load<Template>("Prefabs/Pair");
    GameObject* holder = GameObject::Create("Pool");
    holder->SetActive(false);
    GameObject* copy = Instantiate(pair->root(), &holder->transform());
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    // The copy is inactive through its parent, so Awake and OnEnable are both put off until the
    // holder is activated.
    EXPECT_TRUE(Journal().empty());
    holder->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:Child", "OnEnable:Child"}));
}

TEST_F(TemplateTest, ResourcesAreCachedUnloadedAndTrimmedWhenUnused) {
    // The counter may already include loads from other tests, so the test compares the difference:
    // two loads of one name add 1.
    size_t loads = Resources::LoadCount();
    auto a = Resources::Load<TextAsset>("Record");
    auto b = Resources::Load<TextAsset>("Record");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Json()["value"], 42);
    EXPECT_EQ(Resources::LoadCount(), loads + 1);
    EXPECT_FALSE(Resources::Load<TextAsset>("Missing"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../ProjectSettings")) << "names stay inside the resources";

    Resources::UnloadAsset("Record");
    EXPECT_FALSE(Resources::IsCached("Record"));
    auto c = Resources::Load<TextAsset>("Record");
    // a still holds the old asset here, so the new one cannot reuse its address and the comparison
    // is meaningful.
    EXPECT_NE(c, a);

    a.reset();
    b.reset();
    // Returns how many assets were dropped: 0 while c is held, 1 after its release.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u) << "c still holds it";
    c.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

}  // namespace
}  // namespace pellora::test
