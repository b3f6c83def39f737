/*
 * Checks how Dispatcher registers callbacks under a name and an owning object, and how Notify
 * hands them a payload. Observers belong to GameObjects, so the fixture runs a fresh engine for
 * each test. Recorder callbacks append to calls, and comparing that whole list checks order,
 * number and payload at once. Notify delivers before it returns, so payloads can live on the
 * test's stack and calls can be read straight after.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"
#include "tools/Dispatcher.h"
#include "tools/EventName.h"
#include "tools/MessageArgs.h"

namespace pellora {
namespace {

class DispatcherTest : public test::EngineTest {
protected:
    // A callback that records "<tag>:<intValue>".
    Dispatcher::Callback Recorder(const std::string& tag) {
        // The tag is copied into the callback, but calls is reached through the fixture. The
        // unchecked cast means a Recorder may only be notified with a Dispatcher::Param.
        return Dispatcher::Callback::FromCallable([this, tag](Object* p) {
            calls.push_back(tag + ":" + std::to_string(static_cast<Dispatcher::Param*>(p)->intValue));
        });
    }
    Dispatcher dispatcher;  // a fresh one per test; the game uses Dispatcher::getInstance()
    std::vector<std::string> calls;
};

TEST_F(DispatcherTest, DeliversToEveryObserverInRegistrationOrder) {
    auto* a = GameObject::Create("Wait");
    auto* b = GameObject::Create("Hud");
    Dispatcher::Param show(1);
    dispatcher.Notify(EventName::UI_ShowOrHideWait, &show);  // nobody listens yet
    EXPECT_EQ(dispatcher.ObserverCount(EventName::UI_ShowOrHideWait), 0u);

    // b is registered first although a was created first, so the expected order can only come from
    // registration.
    dispatcher.AddObserver(b, EventName::UI_ShowOrHideWait, Recorder("b"));
    dispatcher.AddObserver(a, EventName::UI_ShowOrHideWait, Recorder("a"));
    dispatcher.AddObserver(a, EventName::UI_NotNet, Recorder("a-notnet"));  // another name is fine
    dispatcher.Notify(EventName::UI_ShowOrHideWait, &show);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:1", "a:1"}));

    // Names are compared exactly.
    calls.clear();
    dispatcher.Notify("ui_showorhidewait", &show);
    EXPECT_TRUE(calls.empty());
    EXPECT_THROW(dispatcher.AddObserver(nullptr, EventName::UI_NotNet, Recorder("x")), ArgumentNullError);
}

TEST_F(DispatcherTest, AddingTwiceFailsAndRemovalKeepsTheObjectListed) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    dispatcher.AddObserver(a, "UI_NetError", Recorder("a"));
    dispatcher.AddObserver(b, "UI_NetError", Recorder("b"));
    // The pair of object and name has to be unique; the same object may still listen to another
    // name.
    EXPECT_THROW(dispatcher.AddObserver(a, "UI_NetError", Recorder("again")), DuplicateKeyError);

    dispatcher.RemoveObserver(a, "UI_NetError");
    dispatcher.RemoveObserver(a, "NoSuchName");  // nothing to do
    Dispatcher::Param p(0);
    dispatcher.Notify("UI_NetError", &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:0"}));
    // A removed object stays listed without a callback: adding it again for that name still fails.
    EXPECT_THROW(dispatcher.AddObserver(a, "UI_NetError", Recorder("again")), DuplicateKeyError);

    // Unlike RemoveObserver, this also forgets the listed objects, so a can be added again below
    // without a DuplicateKeyError.
    dispatcher.RemoveAllObserver();
    calls.clear();
    dispatcher.Notify("UI_NetError", &p);
    EXPECT_TRUE(calls.empty());
    dispatcher.AddObserver(a, "UI_NetError", Recorder("a2"));
    dispatcher.AddObserver(b, "UI_NetError", Recorder("b2"));
    dispatcher.Notify("UI_NetError", &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2:0", "b2:0"}));
}

TEST_F(DispatcherTest, ChangesDuringDeliveryTakeEffectFromTheNextOne) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* late = GameObject::Create("Late");
    // This callback changes the list while Notify is walking it: it removes an observer still
    // waiting for its turn and adds a new one.
    dispatcher.AddObserver(a, "UI_NotNet", Dispatcher::Callback::FromCallable([&](Object*) {
                               calls.push_back("a");
                               dispatcher.RemoveObserver(b, "UI_NotNet");
                               dispatcher.AddObserver(late, "UI_NotNet", Recorder("late"));
                           }));
    dispatcher.AddObserver(b, "UI_NotNet",
                           Dispatcher::Callback::FromCallable([&](Object*) { calls.push_back("b"); }));
    Dispatcher::Param p(7);
    dispatcher.Notify("UI_NotNet", &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // b removed, late added: both only next time

    calls.clear();
    // a has to go first: its callback would add late a second time, and that throws
    // DuplicateKeyError.
    dispatcher.RemoveObserver(a, "UI_NotNet");
    dispatcher.Notify("UI_NotNet", &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"late:7"}));
}

TEST_F(DispatcherTest, AnErrorInACallbackStopsTheDelivery) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    dispatcher.AddObserver(a, "UI_NetError", Dispatcher::Callback::FromCallable([](Object*) {
                               throw std::runtime_error("broken observer");
                           }));
    dispatcher.AddObserver(b, "UI_NetError", Recorder("b"));
    Dispatcher::Param p(0);
    // The exception leaves Notify itself and reaches the caller. a is registered before b, so b is
    // not called, as the empty list shows.
    EXPECT_THROW(dispatcher.Notify("UI_NetError", &p), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatcherTest, ObserversOfDestroyedObjectsAreDroppedAlsoAcrossASceneReload) {
    auto* keep = GameObject::Create("SDKMgr");
    // Keeps this object through the scene load below, so its observer has to survive while the one
    // of wait goes.
    DontDestroyOnLoad(keep);
    auto* wait = GameObject::Create("WaitIndicator");
    dispatcher.AddObserver(keep, "UI_ShowOrHideWait", Recorder("keep"));
    dispatcher.AddObserver(wait, "UI_ShowOrHideWait", Recorder("wait"));
    auto* gone = GameObject::Create("Gone");
    dispatcher.AddObserver(gone, "UI_ShowOrHideWait", Recorder("gone"));
    Destroy(gone);
    // Without this frame the object would still exist and its observer would still be called.
    Frames(1);  // destruction happens at the end of the frame
    Dispatcher::Param p(1);
    dispatcher.Notify("UI_ShowOrHideWait", &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"keep:1", "wait:1"}));

    engine->LoadSceneNow("Lifecycle");  // the wait indicator's scene goes
    calls.clear();
    dispatcher.Notify("UI_ShowOrHideWait", &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"keep:1"}));
    // The count shows that the dead entry has left the list and is not merely skipped on delivery.
    EXPECT_EQ(dispatcher.ObserverCount("UI_ShowOrHideWait"), 1u);
    // The new scene's indicator registers afresh, even if it sits where the old one was.
    auto* again = GameObject::Create("WaitIndicator");
    // No DuplicateKeyError here: a destroyed object, unlike one taken out with RemoveObserver,
    // leaves no entry behind. The new observer goes to the end, after keep.
    dispatcher.AddObserver(again, "UI_ShowOrHideWait", Recorder("again"));
    calls.clear();
    dispatcher.Notify("UI_ShowOrHideWait", &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"keep:1", "again:1"}));
}

TEST_F(DispatcherTest, PayloadsCarryTheirFields) {
    auto* sdk = GameObject::Create("SDKMgr");
    std::string shown;
    // The callback receives a plain Object and has to know the type sent under this name. The cast
    // to a reference throws std::bad_cast on another payload, which would pass out of Notify.
    dispatcher.AddObserver(sdk, EventName::UI_NetError, Dispatcher::Callback::FromCallable([&](Object* p) {
                               shown = dynamic_cast<MessageArgs&>(*p).message;
                           }));
    MessageArgs args("网络错误");
    dispatcher.Notify(EventName::UI_NetError, &args);
    EXPECT_EQ(shown, "网络错误");
    // Both accessors must give the same object, or observers added through one would miss
    // notifications sent through the other.
    EXPECT_EQ(&Dispatcher::getInstance(), &Dispatcher::Instance());
}

}  // namespace
}  // namespace pellora
