// Listeners added at creation are in place before any first start broadcasts.
#include <gtest/gtest.h>

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

struct EarlyBroadcaster : Behaviour {
    void Start() override { EventCenter::Broadcast(EventDefine::UpdateScoreText, 5); }
};

// The static field outlives the component, so the test can still read it after the object is
// destroyed.
struct LateListener : Behaviour {
    static inline int received = -1;
    void Awake() override { EventCenter::AddListener(EventDefine::UpdateScoreText, CallBack<int>(this, &LateListener::OnScore)); }
    void OnDestroy() override {
        // Names the same object and method as in Awake, so the listener added there is the one
        // removed.
        EventCenter::RemoveListener(EventDefine::UpdateScoreText, CallBack<int>(this, &LateListener::OnScore));
    }
    void OnScore(int score) { received = score; }
};

class LifecycleBusTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        // EventCenter is reached through static calls, so leftover listeners would carry over into
        // the next test.
        EventCenter::Clear();
    }
};

TEST_F(LifecycleBusTest, AListenerAddedAtCreationHearsABroadcastFromAnotherObjectsFirstStart) {
    // The broadcaster comes first in the scene; its Start still runs after every Awake.
    engine->LoadSceneNow("Lifecycle");
    GameObject::Create("Broadcaster")->AddComponent<EarlyBroadcaster>();
    GameObject* listener = GameObject::Create("Listener");
    listener->AddComponent<LateListener>();
    // Set after Awake and before the first frame, so a 5 can only come from the broadcast in
    // Start.
    LateListener::received = -1;
    Frames(1);
    EXPECT_EQ(LateListener::received, 5);
    Destroy(listener);
    // This frame lets the destruction run OnDestroy, so the next broadcast finds no listener.
    Frames(1);
    EXPECT_NO_THROW(EventCenter::Broadcast(EventDefine::UpdateScoreText, 6)) << "the key went with its last listener";
}

}  // namespace
}  // namespace pellora::test
