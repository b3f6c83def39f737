/*
 * Drives scenes and hand-made objects through creation, frames, deactivation and destruction, and
 * checks in which order the engine calls their behaviours. Recorder components leave two traces:
 * entries in a journal shared by all objects, for order, and a counter of their own for updates. A
 * test usually loads a scene or builds objects, clears the journal, acts, runs a number of frames
 * and compares. Error handling is checked through behaviours and a system that throw on request,
 * with the engine's error count as the measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TestComponents.h"
#include "support/EngineFixture.h"

namespace pellora::test {
namespace {

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal outlives a single test, so entries from before must go, or comparisons with
        // the whole journal would fail.
        Journal().clear();
    }
    size_t IndexOf(const std::string& entry) {
        auto it = std::find(Journal().begin(), Journal().end(), entry);
        // SIZE_MAX means the entry is absent; it is larger than any real position.
        return it == Journal().end() ? SIZE_MAX : static_cast<size_t>(it - Journal().begin());
    }
};

TEST_F(LifecycleTest, EveryCreationOfASceneRunsBeforeAnyFirstStart) {
    engine->LoadSceneNow("Lifecycle");
    // Compared before any frame has run, so a Start made during loading would show up as an extra
    // entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:A", "OnEnable:A", "Awake:A1", "OnEnable:A1", "Awake:B",
                                                   "OnEnable:B"}))
        << "creation runs at load, in hierarchy order; inactive objects wait";
    Frames(1);
    size_t lastAwake = IndexOf("Awake:B"), firstStart = IndexOf("Start:A");
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_NE(IndexOf("Start:B"), SIZE_MAX);
    EXPECT_EQ(IndexOf("Awake:Hidden"), SIZE_MAX);
    // Starts run before the first update: each updated once in the first frame.
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Recorder>()->updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivatedAndStartsBeforeItsFirstUpdate) {
    engine->LoadSceneNow("Lifecycle");
    Frames(2);
    // The scene's own path lookup also reaches inactive objects, which the static Find does not.
    GameObject* hidden = engine->activeScene().FindPath("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find sees only active objects";
    Journal().clear();
    hidden->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:Hidden", "OnEnable:Hidden"}));
    Frames(1);
    // Start is still the last entry although an update followed it: updates are counted on the
    // component, not written to the journal.
    EXPECT_EQ(Journal().back(), "Start:Hidden");
    EXPECT_EQ(hidden->GetComponent<Recorder>()->updates, 1);

    Journal().clear();
    hidden->SetActive(false);
    hidden->SetActive(true);
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDisable:Hidden", "OnEnable:Hidden"})) << "creation and start run once";
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndStopsUpdates) {
    engine->LoadSceneNow("Lifecycle");
    Frames(1);
    GameObject* a = GameObject::Find("A");
    auto* child = a->transform().Find("A1")->gameObject().GetComponent<Recorder>();
    a->SetActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    // The child's own flag is untouched; only the state derived from its parents has changed.
    EXPECT_TRUE(child->gameObject().activeSelf());
    int before = child->updates;
    Frames(3);
    EXPECT_EQ(child->updates, before);
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameAndHandlesReadEmpty) {
    engine->LoadSceneNow("Lifecycle");
    Frames(1);
    GameObject* a = GameObject::Find("A");
    // Both handles are taken while the objects live. They must turn empty by themselves when the
    // objects go, where a plain pointer would dangle.
    Handle<GameObject> handle(a);
    Handle<Recorder> childRecorder(a->transform().GetChild(0).gameObject().GetComponent<Recorder>());
    Destroy(a);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childRecorder) << "children go with their parent";
    EXPECT_THROW(handle->name(), NullReferenceError);
    EXPECT_THROW(childRecorder->updates++, NullReferenceError);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "OnDestroy:A1"), 1);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, ChildPathsAndTagLookups) {
    engine->LoadSceneNow("Lifecycle");
    EXPECT_EQ(GameObject::Find("A/A1")->name(), "A1");
    EXPECT_EQ(GameObject::Find("/A/A1"), GameObject::Find("A/A1"));
    EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "B");
    EXPECT_EQ(GameObject::Find("A/Nope"), nullptr);
    EXPECT_THROW(GameObject::Find("A")->transform().GetChild(5), std::out_of_range);
    EXPECT_THROW(GameObject::Find("A")->SetTag("Enemy"), ArgumentError) << "tags must be declared";
}

TEST_F(LifecycleTest, TransformWorldAndLocalFollowTheParent) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    parent->transform().SetLocalPosition({10, 5});
    parent->transform().SetLocalScale({2, 2, 1});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({1, 1});
    // Local position scaled by the parent, plus the parent's position: 10 + 2 * 1 = 12 and 5 + 2 *
    // 1 = 7.
    EXPECT_EQ(child->transform().position(), (Vector3{12, 7, 0}));
    child->transform().SetPosition({0, 0});
    // The inverse of the above: (0 - 10) / 2 = -5 and (0 - 5) / 2 = -2.5.
    EXPECT_EQ(child->transform().localPosition(), (Vector3{-5, -2.5f, 0}));
    // With true the world placement is kept, so the parent's scale of 2 moves into the child's
    // local scale.
    child->transform().SetParent(nullptr, true);
    EXPECT_EQ(child->transform().position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(child->transform().localScale(), (Vector3{2, 2, 1})) << "the world scale is kept";
}

TEST_F(LifecycleTest, AnErrorInOneBehaviourIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw NullReferenceError(); }
    };
    GameObject* go = GameObject::Create("T");
    go->AddComponent<Thrower>();
    // Added after the thrower on the same object, so its two updates show that an exception does
    // not cut off the components behind it.
    auto* recorder = go->AddComponent<Recorder>();
    Frames(2);
    EXPECT_EQ(recorder->updates, 2);
    EXPECT_EQ(engine->errorCount(), 2u);
}

// Throws once, in the phase named: a standard error or something else.
struct Faulty : Behaviour {
    static inline std::string phase;
    static inline bool standard = true;
    static void Fail(const char* here) {
        if (phase != here) return;
        // Cleared before throwing, so one setting gives exactly one error however often the phase
        // comes round again.
        phase.clear();
        if (standard) throw std::runtime_error(here);
        throw 42;  // game code may throw anything
    }
    void Awake() override { Fail("Awake"); }
    void OnEnable() override { Fail("OnEnable"); }
    void Start() override { Fail("Start"); }
    void FixedUpdate() override { Fail("FixedUpdate"); }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
    void OnDisable() override { Fail("OnDisable"); }
    void OnDestroy() override { Fail("OnDestroy"); }
};
// Uses the same switch as the behaviour above, under the name "system", to fail in an engine step
// that belongs to no object.
struct FaultySystem : EngineSystem {
    void OnAfterRoutines(float) override { Faulty::Fail("system"); }
};

TEST_F(LifecycleTest, ASystemAddedAfterALookupIsFoundByTheNextOne) {
    // Lookups are kept per type: an answer of "none" must not outlive the system's arrival.
    EXPECT_EQ(engine->GetSystem<FaultySystem>(), nullptr);
    auto system = std::make_unique<FaultySystem>();
    FaultySystem* added = system.get();
    engine->AddSystem(std::move(system));
    EXPECT_EQ(engine->GetSystem<FaultySystem>(), added);
    EXPECT_NE(engine->GetSystem<EngineSystem>(), nullptr);  // a base type finds the first system
}

TEST_F(LifecycleTest, AnErrorOfAnyKindInAnyPhaseIsCountedAndTheLoopGoesOn) {
    // Added once and kept for all 18 passes; it throws only in the two where the phase is
    // "system".
    engine->AddSystem(std::make_unique<FaultySystem>());
    auto* witness = GameObject::Create("Witness")->AddComponent<Recorder>();
    for (bool standard : {true, false})
        for (const char* phase :
             {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy", "system"}) {
            SCOPED_TRACE(std::string(phase) + (standard ? "" : " (not a std::exception)"));
            Faulty::phase = phase;
            Faulty::standard = standard;
            // Both counts are read before the object exists, so an error raised while the
            // component is being added is included.
            auto errors = engine->errorCount();
            int updates = witness->updates;
            GameObject* go = GameObject::Create("F");
            go->AddComponent<Faulty>();
            ASSERT_NO_THROW(Frames(2));  // start, a fixed step, update, late update
            // Triggers OnDisable at once; OnDestroy follows in the frame below, since Destroy
            // waits for the end of a frame.
            go->SetActive(false);
            Destroy(go);
            ASSERT_NO_THROW(Frames(1));
            EXPECT_EQ(engine->errorCount(), errors + 1);
            // Two frames plus one: the witness missed no update, whichever phase failed.
            EXPECT_EQ(witness->updates, updates + 3);
        }
}

TEST_F(LifecycleTest, CreationSeesTheWholeSceneOrSubtreeBeingActivated) {
    engine->LoadSceneNow("Creation");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:Early", "Awake:EarlyChild", "OnEnable:EarlyChild",
                                                   "Awake:Late", "OnEnable:Late"}))
        << "hierarchy order; the object Early deactivated in its creation step is skipped";
    GameObject* victim = engine->activeScene().FindPath("Victim");
    EXPECT_FALSE(victim->activeInHierarchy());

    Journal().clear();
    engine->activeScene().FindPath("Folded")->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:Inner", "Awake:InnerChild", "OnEnable:InnerChild",
                                                   "Awake:InnerPeer", "OnEnable:InnerPeer"}));

    // One prober ran while the scene loaded, the other when a folded subtree was activated. What
    // they saw was noted during creation and is only read here.
    for (const char* path : {"Early", "Folded/Inner"}) {
        SCOPED_TRACE(path);
        auto* prober = engine->activeScene().FindPath(path)->GetComponent<Prober>();
        EXPECT_TRUE(prober->sawByName) << "Find of an object later in the order";
        EXPECT_TRUE(prober->sawByTag) << "FindWithTag of an object later in the order";
        EXPECT_TRUE(prober->sawChildComponent) << "GetComponentInChildren";
        EXPECT_TRUE(prober->sawChildActive) << "its child's activeInHierarchy";
    }

    Journal().clear();
    victim->SetActive(true);
    // Being skipped during loading only put its creation off: the first activation runs both steps
    // as usual.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:Victim", "OnEnable:Victim"}));
}

TEST_F(LifecycleTest, AnObjectReactivatedWhileItsSceneUnloadsIsNeverCreated) {
    struct Reviver : Behaviour {
        Handle<GameObject> target;
        void OnDisable() override { target->SetActive(true); }
    };
    auto* reviver = GameObject::Create("Reviver")->AddComponent<Reviver>();
    GameObject* dormant = GameObject::Create("Dormant");
    // Deactivated before the recorder is added, so the recorder has not been created when the
    // scene goes.
    dormant->SetActive(false);
    dormant->AddComponent<Recorder>();
    reviver->target = dormant;
    Frames(1);

    // Unloading the old scene disables the reviver, whose OnDisable activates the dormant object
    // in the middle of it. That must not start a creation, and what was never created gets no
    // OnDestroy either.
    engine->LoadSceneNow("Reload");
    for (const char* phase : {"Awake:Dormant", "OnEnable:Dormant", "OnDestroy:Dormant"})
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), phase), 0) << phase;
    EXPECT_EQ(engine->errorCount(), 0u);
}

}  // namespace
}  // namespace pellora::test
