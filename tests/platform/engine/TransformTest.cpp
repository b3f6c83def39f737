// World values of a transform are kept between changes; they must follow every change of the
// transform or any ancestor, and be the very bits a transform computing them afresh gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

using TransformTest = EngineTest;

// The pointers do not own the transforms, which belong to their game objects.
struct Chain {
    Transform* root;
    Transform* mid;
    Transform* leaf;
};

// Links the three first and sets the local values afterwards. The uneven and negative scales, odd
// angles and fractions make a wrong order of operations or a stale ancestor visible in the
// results.
Chain MakeChain(const std::string& prefix) {
    Transform& root = GameObject::Create(prefix + "Root")->transform();
    Transform& mid = GameObject::Create(prefix + "Mid")->transform();
    Transform& leaf = GameObject::Create(prefix + "Leaf")->transform();
    mid.SetParent(&root, false);
    leaf.SetParent(&mid, false);
    root.SetLocalPosition({1.25f, -3.5f, 0});
    root.SetLocalScale({1.5f, 0.75f, 1});
    root.SetLocalRotation(30);
    mid.SetLocalPosition({0.3f, 0.7f, 0});
    mid.SetLocalScale({-1, 1.1f, 1});
    mid.SetLocalRotation(-12.5f);
    leaf.SetLocalPosition({2.2f, 0.4f, 1});
    leaf.SetLocalRotation(7);
    return {&root, &mid, &leaf};
}

// A transform built afresh with the same local values down the same chain, never read before.
Transform& FreshCopy(const Transform& t) {
    Transform& copy = GameObject::Create("Copy")->transform();
    // Recurses up to the root, so each call builds a chain of its own: a leaf with two ancestors
    // yields three new objects. With false the parent's values do not alter the locals, which are
    // set below anyway.
    if (t.parent()) copy.SetParent(&FreshCopy(*t.parent()), false);
    copy.SetLocalPosition(t.localPosition());
    copy.SetLocalScale(t.localScale());
    copy.SetLocalRotation(t.localRotation());
    return copy;
}

// Builds the comparison chain from the local values at the time of the call, so it has to run
// after the change under test. Besides position, scale and rotation it maps a point in both
// directions, which covers the values used for conversion too.
void ExpectSameBits(const Transform& kept, const std::string& change) {
    const Transform& fresh = FreshCopy(kept);
    EXPECT_EQ(kept.position(), fresh.position()) << change;
    EXPECT_EQ(kept.lossyScale(), fresh.lossyScale()) << change;
    EXPECT_EQ(kept.rotation(), fresh.rotation()) << change;
    EXPECT_EQ(kept.TransformPoint({0.5f, -0.25f, 0}), fresh.TransformPoint({0.5f, -0.25f, 0})) << change;
    EXPECT_EQ(kept.InverseTransformPoint({4, 4, 0}), fresh.InverseTransformPoint({4, 4, 0})) << change;
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeOfTheTransformOrAnAncestor) {
    Chain c = MakeChain("");
    Transform& other = GameObject::Create("Other")->transform();
    // Position, scale and turn all differ from the defaults, so putting the root under this one
    // while keeping its place requires new local values.
    other.SetLocalPosition({-8, 2, 0});
    other.SetLocalScale({2, 2, 1});
    other.SetLocalRotation(90);

    struct Case {
        std::string change;
        std::function<void()> apply;
        bool keepsPlace = false;  // reparented with its world position kept
    };
    // The cases build on each other and their order matters: moving the other transform reaches
    // the leaf only because the case before put the root under it, and the last case needs mid to
    // have been taken out first.
    const std::vector<Case> cases = {
        {"root moved", [&] { c.root->SetLocalPosition({-4, 9.5f, 0}); }},
        {"root scaled", [&] { c.root->SetLocalScale({0.5f, 3, 1}); }},
        {"root turned", [&] { c.root->SetLocalRotation(-45); }},
        {"mid moved", [&] { c.mid->SetLocalPosition({1, 1, 0}); }},
        {"mid scaled", [&] { c.mid->SetLocalScale({2, -0.5f, 1}); }},
        {"mid turned", [&] { c.mid->SetLocalRotation(180); }},
        {"mid placed in the world", [&] { c.mid->SetPosition({3, 3, 0}); }},
        {"leaf moved", [&] { c.leaf->SetLocalPosition({0, 0, 0}); }},
        {"root put under another", [&] { c.root->SetParent(&other, true); }, true},
        {"that other moved", [&] { other.SetLocalPosition({5, -5, 0}); }},
        {"mid taken out, keeping its place", [&] { c.mid->SetParent(nullptr, true); }, true},
        {"mid back under the root, keeping its locals", [&] { c.mid->SetParent(c.root, false); }},
    };
    for (const Case& k : cases) {
        // Read first, so every value is kept from before the change.
        const Vector3 before = c.leaf->position();
        const unsigned long long version = c.leaf->version();
        (void)c.mid->position();
        k.apply();
        // The version must rise even when the leaf stays where it was, as after a reparenting that
        // keeps the place.
        EXPECT_GT(c.leaf->version(), version) << k.change;
        // A kept place may still differ by rounding, so for those cases neither equality nor
        // difference with the old position is checked here.
        if (!k.keepsPlace) {
            EXPECT_NE(c.leaf->position(), before) << k.change;
        }
        ExpectSameBits(*c.leaf, k.change);
        // Mid is compared as well, so a change to the leaf alone must leave its parent's values
        // correct.
        ExpectSameBits(*c.mid, k.change);
    }
}

TEST_F(TransformTest, ACopyOfAReadTreeStartsFromItsOwnValues) {
    Chain c = MakeChain("");
    (void)c.leaf->position();
    // The leaf was read just before, so the source tree holds computed world values at the time of
    // copying. Taking them over would leave the copy's leaf at the old place, although its root is
    // now at {10, 20, 0}.
    GameObject* copy = Instantiate(c.root->gameObject(), {10, 20, 0});
    // The first child is mid and its first child is the leaf.
    Transform& copiedLeaf = copy->transform().GetChild(0).GetChild(0);
    EXPECT_NE(copiedLeaf.position(), c.leaf->position());
    ExpectSameBits(copiedLeaf, "a copy placed elsewhere");
}

}  // namespace
}  // namespace pellora::test
