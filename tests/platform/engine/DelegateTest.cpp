/*
 * Checks the two halves of the delegate type: a single delegate, compared by what it would call,
 * and a chain that holds delegates and calls them in turn. The chain's removal rests on that
 * equality, so the first test covers the ground for the second. Calls are observed through a
 * shared log of strings, written by listeners and by one free function.
 */
#include "platform/engine/Delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellora {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string id;
    void Hit(int v) { log->push_back(id + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(id + "!" + std::to_string(v)); }
};

// Must point at a live log before FreeHit is called; the equality test only compares that function
// and never calls it.
std::vector<std::string>* g_FreeLog = nullptr;
void FreeHit(int v) { g_FreeLog->push_back("free:" + std::to_string(v)); }

TEST(DelegateTest, EqualityIsByTargetAndMethod) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    using D = Delegate<void(int)>;
    EXPECT_EQ(D(&a, &Listener::Hit), D(&a, &Listener::Hit));
    EXPECT_FALSE(D(&a, &Listener::Hit) == D(&b, &Listener::Hit));
    EXPECT_FALSE(D(&a, &Listener::Hit) == D(&a, &Listener::Other));
    EXPECT_EQ(D(&FreeHit), D(&FreeHit));
    auto lambda = D::FromCallable([](int) {});
    // A copy keeps the identity of its callable, while wrapping another lambda, even one with the
    // same text, makes a different delegate.
    auto copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == D::FromCallable([](int) {}));
    EXPECT_THROW(D()(1), NullReferenceError);
}

TEST(DelegateTest, ChainsRunInOrderAndRemovalTakesTheLastEqualOccurrence) {
    std::vector<std::string> log;
    g_FreeLog = &log;
    Listener a{&log, "a"}, b{&log, "b"};
    DelegateChain<void(int)> chain;
    chain.Add({&a, &Listener::Hit});
    chain.Add({&b, &Listener::Hit});
    chain.Add({&a, &Listener::Hit});
    chain.Add(&FreeHit);
    chain.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "free:1"}));

    EXPECT_TRUE(chain.Remove({&a, &Listener::Hit}));
    // The target b is in the chain, but with another method, so nothing matches and nothing is
    // removed.
    EXPECT_FALSE(chain.Remove({&b, &Listener::Other}));
    log.clear();
    chain.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "free:2"})) << "the later copy of a went";
}

TEST(DelegateTest, AnInvocationRunsTheChainAsItWasWhenItBegan) {
    std::vector<std::string> log;
    Listener late{&log, "late"};
    DelegateChain<void(int)> chain;
    chain.Add(Delegate<void(int)>::FromCallable([&](int v) {
        log.push_back("first:" + std::to_string(v));
        // Grows the chain while it is running: the new listener is counted afterwards but not
        // called in this round.
        chain.Add({&late, &Listener::Hit});
    }));
    chain.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1"}));
    EXPECT_EQ(chain.Count(), 2u);
}

}  // namespace
}  // namespace pellora
