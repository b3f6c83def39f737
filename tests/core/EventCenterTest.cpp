/*
 * Checks the static event bus: which listeners a broadcast runs, in what order, and the exact text
 * of the error when a call does not fit the entry. Recorder objects are bound as listeners and
 * append to one shared log, so the sequence of log lines shows both who ran and when. MessageOf
 * turns a raised Exception into its text, which lets a test compare the message and then broadcast
 * again to prove that the rejected call left the chain as it was. Because the bus outlives a test
 * object, the fixture empties it before and after each test. Two small helper types cover
 * listeners that change the bus or throw while a broadcast is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventCenter.h"
#include "platform/engine/Errors.h"

namespace pellora {
namespace {

using Log = std::vector<std::string>;

// A listening object: every handler records its name and arguments.
struct Recorder {
    // Not owned. Both fixture recorders point at the same log, so calls to different listeners end
    // up in one sequence and their relative order can be compared.
    Log* log;
    std::string name;

    void On0() { log->push_back(name); }
    void OnInt(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnBool(bool v) { log->push_back(name + ":" + (v ? "true" : "false")); }
    void OnString(std::string v) { log->push_back(name + ":" + v); }
    // std::to_string turns the bool into 1 or 0, so On2 on "a" with 2 and true logs "a:2,1",
    // whereas OnBool spells out true and false.
    void On2(int a, bool b) { log->push_back(name + ":" + std::to_string(a) + "," + std::to_string(b)); }
    // On2 pushes the entry first, and only then does log->back() refer to it; swapping the two
    // would append to the previous listener's line.
    void On3(int a, bool b, std::string c) { On2(a, b), log->back() += "," + c; }
    void On4(int a, bool b, std::string c, float d) {
        // The cast drops the fraction digits: 5.0f is logged as "5", where std::to_string on the
        // float itself would give "5.000000".
        On3(a, b, c), log->back() += "," + std::to_string(int(d));
    }
    void On5(int a, bool b, std::string c, float d, double e) {
        On4(a, b, c, d), log->back() += "," + std::to_string(int(e));
    }
};

// GoogleTest builds a new fixture object for each test, so log starts empty without being cleared,
// while the registrations in EventCenter are static and must be cleared by hand.
class EventCenterTest : public ::testing::Test {
protected:
    // Clearing here as well as in TearDown keeps listeners registered by other code in the same
    // process from showing up in the expected logs.
    void SetUp() override { EventCenter::Clear(); }
    void TearDown() override { EventCenter::Clear(); }

    Log log;
    Recorder a{&log, "a"};
    Recorder b{&log, "b"};
};

// Runs the action and returns the text of the Exception it raises. If nothing is raised it returns
// a marker that matches no expected message, so the comparison fails and says why. An exception of
// an unrelated type is not caught and fails the test directly.
template <typename F>
std::string MessageOf(F&& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST_F(EventCenterTest, ListenerTypesHaveReadableNames) {
    EXPECT_EQ(TypeName<CallBack<>>(), "CallBack");
    EXPECT_EQ(TypeName<CallBack<int>>(), "CallBack<int>");
    EXPECT_EQ(TypeName<CallBack<std::string>>(), "CallBack<string>");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument list.
    EXPECT_EQ((TypeName<CallBack<int, bool>>()), "CallBack<int, bool>");
    EXPECT_EQ(ToString(EventDefine::ShowGamePanel), "ShowGamePanel");
    EXPECT_EQ(ToString(EventDefine::ChangeSkin), "ChangeSkin");
    EXPECT_EQ(ToString(EventDefine::IsMusicOn), "IsMusicOn");
    // A value without an enumerator is written as its number, which is how an unknown event shows
    // up in an error message.
    EXPECT_EQ(ToString(static_cast<EventDefine>(42)), "42");
    EXPECT_EQ(ToString(static_cast<EventDefine>(-1)), "-1");
}

// An event nobody listens to is no error, whatever arguments come with it; senders need not know
// whether a receiver exists.
TEST_F(EventCenterTest, BroadcastWithoutEntryIsSilent) {
    EXPECT_NO_THROW(EventCenter::Broadcast(EventDefine::ShowGamePanel));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventDefine::ChangeSkin, 3));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventDefine::Hint, "x"));
}

// Registers one listener type for each count of arguments from zero to five. The events serve only
// as distinct keys here: an entry takes its signature from the first listener added, not from the
// enumerator.
TEST_F(EventCenterTest, EveryArityRunsItsChainInOrderOfAddition) {
    EventCenter::AddListener(EventDefine::ShowGamePanel, CallBack<>(&a, &Recorder::On0));
    EventCenter::AddListener(EventDefine::ShowGamePanel, CallBack<>(&b, &Recorder::On0));
    EventCenter::AddListener(EventDefine::UpdateScoreText, CallBack<int>(&a, &Recorder::OnInt));
    EventCenter::AddListener(EventDefine::DecidePath, CallBack<int, bool>(&a, &Recorder::On2));
    EventCenter::AddListener(EventDefine::AddScore, CallBack<int, bool, std::string>(&a, &Recorder::On3));
    EventCenter::AddListener(EventDefine::PlayerMove,
                             CallBack<int, bool, std::string, float>(&a, &Recorder::On4));
    EventCenter::AddListener(EventDefine::AddDiamond,
                             CallBack<int, bool, std::string, float, double>(&a, &Recorder::On5));

    EventCenter::Broadcast(EventDefine::ShowGamePanel);
    EventCenter::Broadcast(EventDefine::UpdateScoreText, 7);
    EventCenter::Broadcast(EventDefine::DecidePath, 2, true);
    EventCenter::Broadcast(EventDefine::AddScore, 3, false, std::string("s"));
    // The argument types are written out here, so the literal "t" is converted to std::string and
    // the signature matches the four-argument listener added above.
    EventCenter::Broadcast<int, bool, std::string, float>(EventDefine::PlayerMove, 4, true, "t", 5.0f);
    EventCenter::Broadcast(EventDefine::AddDiamond, 5, true, std::string("u"), 6.0f, 7.0);

    // ShowGamePanel gives "a" before "b" because a was added first. The longer lines grow handler
    // by handler: for PlayerMove, On2 writes "a:4,1", On3 adds ",t" and On4 adds ",5".
    EXPECT_EQ(log, (Log{"a", "b", "a:7", "a:2,1", "a:3,0,s", "a:4,1,t,5", "a:5,1,u,6,7"}));
}

TEST_F(EventCenterTest, StringListenersTakeLiteralsAndStrings) {
    EventCenter::AddListener(EventDefine::Hint, CallBack<std::string>(&a, &Recorder::OnString));
    // A bare literal has to reach the CallBack<std::string> listener, although its own type is a
    // character array; the non-const string variable below must match the same listener.
    EventCenter::Broadcast(EventDefine::Hint, "钻石不足");
    std::string text = "again";
    EventCenter::Broadcast(EventDefine::Hint, text);
    EXPECT_EQ(log, (Log{"a:钻石不足", "a:again"}));
}

// The first listener fixes the type of an entry. Adding a different type raises an error that
// names the current type first and the rejected one second, and the existing chain stays usable.
TEST_F(EventCenterTest, AddingAnotherTypeRaisesAndKeepsTheChain) {
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<int>(&a, &Recorder::OnInt));
    EXPECT_EQ(MessageOf([&] {
                  EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<bool>(&b, &Recorder::OnBool));
              }),
              "尝试为事件ChangeSkin添加不同类型的委托，当前事件所对应的委托是CallBack<int>"
              "，要添加的委托类型为CallBack<bool>");
    // A listener without arguments is a type of its own, printed as plain CallBack with no angle
    // brackets.
    EXPECT_EQ(
        MessageOf([&] { EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<>(&b, &Recorder::On0)); }),
        "尝试为事件ChangeSkin添加不同类型的委托，当前事件所对应的委托是CallBack<int>"
        "，要添加的委托类型为CallBack");

    EventCenter::AddListener(EventDefine::ShowShopPanel, CallBack<>(&a, &Recorder::On0));
    // The reverse direction: the entry holds the type without arguments and one with two arguments
    // is refused. The expected text is split in the middle of a word, but adjacent literals are
    // joined, so it reads "CallBack<int, bool>".
    EXPECT_EQ(MessageOf([&] {
                  EventCenter::AddListener(EventDefine::ShowShopPanel,
                                           CallBack<int, bool>(&b, &Recorder::On2));
              }),
              "尝试为事件ShowShopPanel添加不同类型的委托，当前事件所对应的委托是CallBack，要添加的委托类型为C"
              "allBack<int, bool>");

    // Only a answers. Had one of the refused listeners been stored, either b would appear in the
    // log or this broadcast would raise.
    EventCenter::Broadcast(EventDefine::ChangeSkin, 4);
    EXPECT_EQ(log, (Log{"a:4"}));
}

TEST_F(EventCenterTest, RemovingTheOnlyListenerDropsTheEntry) {
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<int>(&a, &Recorder::OnInt));
    // This CallBack is a new object, not the one that was added. Removal works because listeners
    // compare by target object and method.
    EventCenter::RemoveListener(EventDefine::ChangeSkin, CallBack<int>(&a, &Recorder::OnInt));

    // The key went with its last listener, so the broadcast is silent again, while a second
    // removal is an error: sending tolerates a missing entry, removing does not.
    EXPECT_NO_THROW(EventCenter::Broadcast(EventDefine::ChangeSkin, 1));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(MessageOf([&] {
                  EventCenter::RemoveListener(EventDefine::ChangeSkin, CallBack<int>(&a, &Recorder::OnInt));
              }),
              "移除监听错误：没有事件码ChangeSkin");
    EXPECT_EQ(MessageOf([&] {
                  EventCenter::RemoveListener(static_cast<EventDefine>(42), CallBack<>(&a, &Recorder::On0));
              }),
              "移除监听错误：没有事件码42");

    // With the key gone, another listener type may take it.
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<bool>(&b, &Recorder::OnBool));
    EventCenter::Broadcast(EventDefine::ChangeSkin, true);
    EXPECT_EQ(log, (Log{"b:true"}));
}

// Unlike a missing key, a listener that is not in an existing chain of the same type is ignored.
// The one passed here has the same method but another object, so it equals nothing in the chain.
TEST_F(EventCenterTest, RemovingAnAbsentListenerLeavesTheChain) {
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<int>(&a, &Recorder::OnInt));
    EXPECT_NO_THROW(
        EventCenter::RemoveListener(EventDefine::ChangeSkin, CallBack<int>(&b, &Recorder::OnInt)));
    EventCenter::Broadcast(EventDefine::ChangeSkin, 2);
    EXPECT_EQ(log, (Log{"a:2"}));
}

// The chain is a list, not a set: adding a twice makes it run twice. From a, b, a the removal
// takes the last a and leaves a, b; taking the first would leave b, a.
TEST_F(EventCenterTest, DuplicatesRunTwiceAndRemovalTakesTheLastOccurrence) {
    EventCenter::AddListener(EventDefine::ShowMainPanel, CallBack<>(&a, &Recorder::On0));
    EventCenter::AddListener(EventDefine::ShowMainPanel, CallBack<>(&b, &Recorder::On0));
    EventCenter::AddListener(EventDefine::ShowMainPanel, CallBack<>(&a, &Recorder::On0));
    EventCenter::Broadcast(EventDefine::ShowMainPanel);
    EXPECT_EQ(log, (Log{"a", "b", "a"}));

    // Drops the lines of the first broadcast, so that the next comparison sees the second one
    // alone.
    log.clear();
    EventCenter::RemoveListener(EventDefine::ShowMainPanel, CallBack<>(&a, &Recorder::On0));
    EventCenter::Broadcast(EventDefine::ShowMainPanel);
    EXPECT_EQ(log, (Log{"a", "b"}));
}

// Does nothing when called; it exists to have a function address, from which two separately built
// listeners come out equal.
void FreeListener(int) {}

TEST_F(EventCenterTest, FreeFunctionsAndLambdasAreRemovedByEqualListeners) {
    int calls = 0;
    // The CallBack is kept in a variable because the same value is needed again for the removal
    // further down, whereas a listener on a free function can be rebuilt from its address.
    auto lambda = CallBack<int>::FromCallable([&](int v) { calls += v; });
    EventCenter::AddListener(EventDefine::UpdateDiamondText, lambda);
    EventCenter::AddListener(EventDefine::UpdateDiamondText, CallBack<int>(&FreeListener));
    EventCenter::RemoveListener(EventDefine::UpdateDiamondText, CallBack<int>(&FreeListener));
    // Only the lambda is left at this point, so calls becomes 5. After its removal the next
    // broadcast finds no entry and adds nothing; a removal that failed to match would give 10.
    EventCenter::Broadcast(EventDefine::UpdateDiamondText, 5);
    EventCenter::RemoveListener(EventDefine::UpdateDiamondText, lambda);
    EventCenter::Broadcast(EventDefine::UpdateDiamondText, 5);
    EXPECT_EQ(calls, 5);
}

// A removal with the wrong type raises instead of being ignored like an absent listener, and its
// message names the stored type before the requested one. The stored listener still runs
// afterwards.
TEST_F(EventCenterTest, RemovingWithAnotherTypeRaises) {
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<int>(&a, &Recorder::OnInt));
    EXPECT_EQ(MessageOf([&] {
                  EventCenter::RemoveListener(EventDefine::ChangeSkin,
                                              CallBack<std::string>(&a, &Recorder::OnString));
              }),
              "移除监听错误：尝试为事件ChangeSkin移除不同类型的委托，当前委托类型为CallBack<int>"
              "，要移除的委托类型为CallBack<string>");
    EventCenter::Broadcast(EventDefine::ChangeSkin, 1);
    EXPECT_EQ(log, (Log{"a:1"}));
}

TEST_F(EventCenterTest, AnEmptyListenerLeavesAnEmptyEntry) {
    // Adding an empty listener creates the key but no chain: removal and broadcast both complain.
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<int>());
    // The key exists here, so this is not the "no such event" error but a separate one for an
    // event without a chain.
    EXPECT_EQ(MessageOf([&] {
                  EventCenter::RemoveListener(EventDefine::ChangeSkin, CallBack<int>(&a, &Recorder::OnInt));
              }),
              "移除监听错误：事件ChangeSkin没有对应的委托");
    // A broadcast to the empty entry raises the same text as one with the wrong arguments, unlike
    // a broadcast to a missing key, which stays silent.
    EXPECT_EQ(MessageOf([&] { EventCenter::Broadcast(EventDefine::ChangeSkin, 1); }),
              "广播事件错误：事件ChangeSkin对应委托具有不同的类型");
    // The empty entry has no type yet, so any listener type may fill it.
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<bool>(&a, &Recorder::OnBool));
    EventCenter::Broadcast(EventDefine::ChangeSkin, false);
    EXPECT_EQ(log, (Log{"a:false"}));
}

// The argument types must match the listener type exactly. C++ would convert true or 1L to int in
// a plain call, but here bool and long count as other types, just as a missing or an extra
// argument does, and the listener never runs.
TEST_F(EventCenterTest, BroadcastWithOtherArgumentsRaises) {
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<int>(&a, &Recorder::OnInt));
    const std::string message = "广播事件错误：事件ChangeSkin对应委托具有不同的类型";
    EXPECT_EQ(MessageOf([&] { EventCenter::Broadcast(EventDefine::ChangeSkin); }), message);
    EXPECT_EQ(MessageOf([&] { EventCenter::Broadcast(EventDefine::ChangeSkin, true); }), message);
    EXPECT_EQ(MessageOf([&] { EventCenter::Broadcast(EventDefine::ChangeSkin, 1L); }), message);
    EXPECT_EQ(MessageOf([&] { EventCenter::Broadcast(EventDefine::ChangeSkin, 1, 2); }), message);
    EXPECT_TRUE(log.empty());
}

// A listener that changes the bus while it runs.
struct Mutator {
    // AddLate registers late, and RemoveAll takes off self along with the Mutator's own callback.
    Recorder* late;
    Recorder* self;
    void AddLate() { EventCenter::AddListener(EventDefine::ShowRankPanel, CallBack<>(late, &Recorder::On0)); }
    void RemoveAll() {
        // Removes the very callback that is executing. The running broadcast must therefore not
        // depend on the stored chain once it has started.
        EventCenter::RemoveListener(EventDefine::ShowRankPanel, CallBack<>(this, &Mutator::RemoveAll));
        EventCenter::RemoveListener(EventDefine::ShowRankPanel, CallBack<>(self, &Recorder::On0));
    }
};

TEST_F(EventCenterTest, ChangesDuringABroadcastTakeEffectFromTheNext) {
    Mutator adder{&b, &a};
    EventCenter::AddListener(EventDefine::ShowRankPanel, CallBack<>(&adder, &Mutator::AddLate));
    EventCenter::AddListener(EventDefine::ShowRankPanel, CallBack<>(&a, &Recorder::On0));
    EventCenter::Broadcast(EventDefine::ShowRankPanel);
    // AddLate has already put b into the entry, but the broadcast goes on with the chain it
    // started with, so only a is logged.
    EXPECT_EQ(log, (Log{"a"}));
    EventCenter::Broadcast(EventDefine::ShowRankPanel);
    EXPECT_EQ(log, (Log{"a", "a", "b"}));  // the second "b" was added during this broadcast

    // A listener that removes every listener, and so the key, while the chain runs.
    EventCenter::Clear();
    log.clear();
    Mutator remover{&b, &a};
    EventCenter::AddListener(EventDefine::ShowRankPanel, CallBack<>(&remover, &Mutator::RemoveAll));
    EventCenter::AddListener(EventDefine::ShowRankPanel, CallBack<>(&a, &Recorder::On0));
    EventCenter::Broadcast(EventDefine::ShowRankPanel);
    // RemoveAll ran first and took a off the bus, yet a is still called because it belonged to the
    // chain when the broadcast began.
    EXPECT_EQ(log, (Log{"a"}));
    // The error for a missing key, rather than the silence given to an absent listener, shows that
    // the entry itself has gone.
    EXPECT_EQ(MessageOf([&] {
                  EventCenter::RemoveListener(EventDefine::ShowRankPanel, CallBack<>(&a, &Recorder::On0));
              }),
              "移除监听错误：没有事件码ShowRankPanel");
}

struct Thrower {
    // Takes an int although it is added below as CallBack<bool>; the flag is converted when the
    // method is called.
    void Fail(int) { throw Exception("listener failed"); }
};

// The bus does not catch what a listener throws. The listener before the thrower has run, the one
// after it has not, and the sender receives the original exception.
TEST_F(EventCenterTest, ListenerErrorsPropagateAndStopTheChain) {
    Thrower thrower;
    EventCenter::AddListener(EventDefine::IsMusicOn, CallBack<bool>(&a, &Recorder::OnBool));
    EventCenter::AddListener(EventDefine::IsMusicOn, CallBack<bool>(&thrower, &Thrower::Fail));
    EventCenter::AddListener(EventDefine::IsMusicOn, CallBack<bool>(&b, &Recorder::OnBool));
    EXPECT_EQ(MessageOf([&] { EventCenter::Broadcast(EventDefine::IsMusicOn, true); }), "listener failed");
    EXPECT_EQ(log, (Log{"a:true"}));
}

}  // namespace
}  // namespace pellora
