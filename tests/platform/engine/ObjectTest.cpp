/*
 * Checks which objects the type lookups on Object return and in what order. The test runs a
 * fixture scene next to a loaded template, a survivor moved out by DontDestroyOnLoad and an
 * inactive object, then compares the results with and without inactive objects. A second scene
 * load at the end shows which of them outlive their scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/TestComponents.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

// Carries no data and is added from code here, so the test knows every instance a lookup may
// return.
struct Marker : Behaviour {};

// Works for components as well as game objects, since a component's name() gives the name of its
// object.
template <typename T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> names;
    for (T* f : found) names.push_back(f->name());
    return names;
}

using ObjectTest = EngineTest;

TEST_F(ObjectTest, LookupsByTypeWalkTheRunningScenesInHierarchyOrder) {
    engine->LoadSceneNow("Lifecycle");
    ASSERT_TRUE(Resources::Load<Template>("Prefabs/Pair")) << "a template's objects are never found";
    GameObject* keeper = GameObject::Create("Keeper");
    auto* keeperMarker = keeper->AddComponent<Marker>();
    DontDestroyOnLoad(keeper);
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* offMarker = off->AddComponent<Marker>();

    EXPECT_EQ(Object::FindObjectOfType<Recorder>(), GameObject::Find("A")->GetComponent<Recorder>());
    EXPECT_EQ(Names(Object::FindObjectsOfType<Recorder>()), (std::vector<std::string>{"A", "A1", "B"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<Recorder>(true)),
              (std::vector<std::string>{"A", "A1", "B", "Hidden"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<Linker>(true)), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<GameObject>()),
              (std::vector<std::string>{"A", "A1", "B", "Keeper"}));

    EXPECT_EQ(Object::FindObjectOfType<Marker>(), keeperMarker)
        << "the survivors come after the active scene";
    // Off was created after Keeper yet comes first once inactive objects count, because it belongs
    // to the active scene.
    EXPECT_EQ(Object::FindObjectOfType<Marker>(true), offMarker);
    EXPECT_EQ(Object::FindObjectOfType<ReloadOnUpdate>(true), nullptr);

    engine->LoadSceneNow("Reload");
    EXPECT_EQ(Object::FindObjectsOfType<Marker>(true), (std::vector<Marker*>{keeperMarker}))
        << "objects go with their scene";
}

}  // namespace
}  // namespace pellora::test
