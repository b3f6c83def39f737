/*
 * Checks how scene files become running objects, when requested loads take effect and how messages
 * reach handlers. LoadSceneNow loads at once and throws FormatError on a bad file, while
 * SceneManager::LoadScene records a request that is carried out by a later Frames call. The
 * fixture components report through the shared Journal and static counters, which the tests read
 * after running frames.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TestComponents.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

class SceneLoadTest : public EngineTest {
protected:
    // The journal and the counter are static and outlive a test, so both are reset here to keep
    // the tests independent of their order.
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        ReloadOnUpdate::lateUpdatesAfterRequest = 0;
    }
};

TEST_F(SceneLoadTest, FieldsAndReferencesByPathAreSetFromTheFile) {
    engine->LoadSceneNow("Lifecycle");
    auto* linker = GameObject::Find("B")->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->target.Get(), GameObject::Find("A/A1"));
    EXPECT_EQ(linker->recorder.Get(), GameObject::Find("B")->GetComponent<Recorder>());
    EXPECT_EQ(engine->activeScene().settings()["gravity"][1], -9.81);
}

TEST_F(SceneLoadTest, AReloadRequestedMidFrameHappensAfterTheFrameAndKeepsSurvivors) {
    engine->LoadSceneNow("Reload");
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // A handle turns false once its object is destroyed, so it can be asked after the reload, when
    // a raw pointer to the old reloader would dangle.
    Handle<GameObject> keeperHandle(keeper);
    Handle<GameObject> oldReloader(GameObject::Find("Reloader"));

    Frames(1);  // Update requests the reload
    // Update sets the request and LateUpdate of the same frame counts it, giving 1. A load in the
    // middle of the frame would leave it at 0.
    EXPECT_EQ(ReloadOnUpdate::lateUpdatesAfterRequest, 1) << "the frame that asked finishes in the old scene";
    EXPECT_FALSE(oldReloader) << "the old scene is gone after that frame";
    EXPECT_TRUE(keeperHandle) << "survivors are kept";
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    GameObject* fresh = GameObject::Find("Reloader");
    ASSERT_NE(fresh, nullptr);
    // One load from LoadSceneNow and one from the request.
    EXPECT_EQ(engine->sceneLoadCount(), 2);
    EXPECT_EQ(Journal().back(), "OnEnable:Reloader") << "new scene created; its starts come next frame";
}

TEST_F(SceneLoadTest, LoadByBuildIndexAndUnknownScenesAreIgnoredWithAnError) {
    SceneManager::LoadScene(0);
    // The request is carried out in this frame, so the active scene is checked after it.
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lifecycle");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    SceneManager::LoadScene("NoSuchScene");
    SceneManager::LoadScene(9);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lifecycle");
}

TEST_F(SceneLoadTest, LoadErrorsNameTheFileAndTheField) {
    struct Case {
        const char* scene;
        const char* expected;
    };
    // Each fixture scene has one mistake, and the whole message is compared, because the file, the
    // object or field and the offending value are what help to find it.
    for (const Case& c : {Case{"BadType", "Scenes/BadType.scene.json: object 'X': unknown component type 'NoSuchThing'"},
                          Case{"BadField", "Scenes/BadField.scene.json: object 'X': Linker has no field 'sped'"},
                          Case{"BadTag", "Scenes/BadTag.scene.json: object 'X': unknown tag 'Enemy'"},
                          Case{"BadPath", "Scenes/BadPath.scene.json: field 'Linker.target': no object at path 'Nowhere/Child'"}}) {
        try {
            engine->LoadSceneNow(c.scene);
            ADD_FAILURE() << c.scene << " loaded";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
    engine->LoadSceneNow("Lifecycle");
    // The same broken file that made LoadSceneNow throw is now loaded by request: the error does
    // not leave Frames.
    SceneManager::LoadScene("BadType");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lifecycle") << "a broken scene leaves the running one in place";
}

TEST_F(SceneLoadTest, MessagesReachTheNamedObjectsHandlersAndUnknownOnesAreDropped) {
    engine->LoadSceneNow("Lifecycle");
    // The result tells whether a handler took the message; a missing object and a missing method
    // both give false.
    EXPECT_TRUE(engine->SendMessage("B", "OnHostAnswer", "{\"code\":0}"));
    EXPECT_EQ(GameObject::Find("B")->GetComponent<Recorder>()->lastMessage, "{\"code\":0}");
    EXPECT_FALSE(engine->SendMessage("B", "NoSuchMethod", "x"));
    EXPECT_FALSE(engine->SendMessage("Nobody", "OnHostAnswer", "x"));

    engine->PostMessage("A", "OnHostAnswer", "later");
    // A posted message waits in a queue, so nothing has arrived before the next frame.
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Recorder>()->lastMessage, "");
    Frames(1);
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Recorder>()->lastMessage, "later");

    // Once the queue has been emptied, a message posted from another thread comes with the next frame.
    std::thread([&] { engine->PostMessage("A", "OnHostAnswer", "from a worker"); }).join();
    // The thread has been joined, so its message is surely queued before this frame begins.
    Frames(1);
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Recorder>()->lastMessage, "from a worker");
}

}  // namespace
}  // namespace pellora::test
