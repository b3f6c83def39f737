/*
 * Drives the frame loop and the lifecycle of scenes, objects and behaviours. Step moves time on,
 * runs the phases in a fixed order, and leaves queued destruction, a requested scene load and list
 * compaction to the end, when no phase is walking the lists. Behaviours sit in one list per phase
 * and remember their slots; a removed one leaves a null entry until compaction. Systems are called
 * between the phases. Messages from other threads wait behind a mutex until the next frame begins.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectLoader.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace pellora {

namespace {

// Built on first use, so a factory can be registered during static initialisation, whatever order
// the source files are initialised in.
std::vector<std::pair<int, std::function<std::unique_ptr<EngineSystem>()>>>& SystemFactories() {
    static std::vector<std::pair<int, std::function<std::unique_ptr<EngineSystem>()>>> factories;
    return factories;
}

// At most this much scaled time is simulated in fixed steps per frame, so a long stall cannot
// snowball into ever longer frames.
constexpr double kMaxFixedTimePerFrame = 1.0 / 3.0;
}  // namespace

void Engine::ThrowNoEngine() {
    throw NullReferenceError("no engine is running");
}

bool Engine::RegisterSystemFactory(int order, std::function<std::unique_ptr<EngineSystem>()> factory) {
    auto& f = SystemFactories();
    f.emplace_back(order, std::move(factory));
    // A stable sort keeps factories of equal order as they were registered: orders 10, 5, 10
    // become 5, 10, 10 with the earlier 10 still first.
    std::stable_sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

Engine::Engine(Options options) : m_Options(std::move(options)) {
    // Engines can nest: the destructor puts the previous one back, so they must be destroyed in
    // reverse order of creation.
    m_Previous = s_Current;
    s_Current = this;
    m_Settings = ProjectSettings::Load(m_Options.assetsDir / "ProjectSettings.json");
    // This empty scene stands in until the first load, so DoLoadScene and the destructor have a
    // scene to unload.
    m_ActiveScene = std::make_unique<Scene>("", -1, true);
    m_Survivors = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
    Time::S() = Time::State{};
    Random::InitState(m_Options.seed);
    // A factory may return null to leave its system out of this engine.
    for (auto& [order, factory] : SystemFactories())
        if (auto system = factory()) AddSystem(std::move(system));
}

Engine::~Engine() {
    // Scenes go before the systems, so OnDestroy handlers still run with the systems alive and
    // this engine current.
    UnloadScene(*m_ActiveScene);
    UnloadScene(*m_Survivors);
    m_ActiveScene.reset();
    m_Survivors.reset();
    m_SystemSlots.clear();
    m_Systems.clear();
    m_SystemSlots.clear();
    m_ResourceCache.clear();
    s_Current = m_Previous;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    m_Systems.push_back(std::move(system));
    // Remembered lookups may be wrong once a system joins, above all those that found nothing.
    m_SystemSlots.clear();
}

std::size_t Engine::NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Fills the slot with the first system for which `cast` gives a non-null pointer. A miss is
// remembered too: `known` is set while `system` stays null.
void* Engine::FindSystem(std::size_t slot, void* (*cast)(EngineSystem*)) const {
    if (slot >= m_SystemSlots.size()) m_SystemSlots.resize(slot + 1);
    SystemSlot& found = m_SystemSlots[slot];
    found.system = nullptr;
    for (const auto& s : m_Systems)
        if (void* t = cast(s.get())) {
            found.system = t;
            break;
        }
    found.known = true;
    return found.system;
}

void Engine::ReportError(const std::string& where, const std::exception& e) {
    ReportError(where, std::string(e.what()));
}

void Engine::Fail(const std::string& message) {
    // The first failure is the one kept. An empty message gets a text of its own, because an empty
    // m_FatalError means that nothing failed and Step would go on.
    if (m_FatalError.empty()) m_FatalError = message.empty() ? "a damaged asset" : message;
    Application::Quit();
}

void Engine::ReportError(const std::string& where, const std::string& what) {
    ++m_ErrorCount;
    Debug::LogError(where + ": " + what);
}

// ---- behaviours ----

namespace {
// Indexed by list number (all, fixed, update, late); the leading 0 is not tested, since the first
// list takes every behaviour.
constexpr std::uint8_t kListPhase[] = {0, Behaviour::kFixedPhase, Behaviour::kUpdatePhase, Behaviour::kLatePhase};
}

// A behaviour with only kUpdatePhase joins the all and update lists, and its fixed and late slots
// stay -1. The stored slot lets OnRemoved find the entry without a search.
void Engine::OnAwoken(Behaviour* b) {
    for (int l = 0; l < kListCount; ++l) {
        if (l != kAll && !(b->m_Phases & kListPhase[l])) continue;
        b->m_Slots[l] = static_cast<int>(m_Lists[l].size());
        m_Lists[l].push_back(b);
    }
}

void Engine::OnRemoved(Behaviour* b) {
    for (int l = 0; l < kListCount; ++l) {
        int slot = b->m_Slots[l];
        if (slot >= 0 && slot < static_cast<int>(m_Lists[l].size()) && m_Lists[l][slot] == b) {
            // Nulled rather than erased, as a phase may be walking this list and the other
            // behaviours' slots must stay right. The counter counts entries, so a behaviour in two
            // lists adds 2.
            m_Lists[l][slot] = nullptr;
            ++m_RemovedBehaviours;
        }
        b->m_Slots[l] = -1;
    }
}

// Closes the gaps while keeping the order: [A, null, C] becomes [A, C] and C's slot goes from 2 to
// 1. It moves entries, so it must not run while a phase walks a list.
void Engine::CompactBehaviours() {
    if (m_RemovedBehaviours == 0) return;
    for (int l = 0; l < kListCount; ++l) {
        auto& list = m_Lists[l];
        size_t out = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            b->m_Slots[l] = static_cast<int>(out);
            list[out++] = b;
        }
        list.resize(out);
    }
    m_RemovedBehaviours = 0;
}

template <typename F>
void Engine::RunPhase(int list, const char* where, F&& call) {
    auto& items = m_Lists[list];
    size_t n = items.size();  // behaviours added during the phase wait for the next one
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time: a call may add behaviours and reallocate the vector, or null an
        // entry not yet reached.
        Behaviour* b = items[i];
        if (b && b->m_Started && b->m_EnabledState) {
            Guarded(where, [&] { call(b); });
        }
    }
}

void Engine::QueueStart(Behaviour* b) {
    if (b->m_StartQueued) return;
    b->m_StartQueued = true;
    m_PendingStarts.emplace_back(b);
}

void Engine::RunPendingStarts() {
    // A Start may make new objects; they start in the same pass.
    while (!m_PendingStarts.empty()) {
        // Taken out first, so a Start that queues others fills a fresh list instead of changing
        // the one being walked.
        auto pending = std::move(m_PendingStarts);
        m_PendingStarts.clear();
        for (auto& h : pending) {
            Behaviour* b = h.Get();
            if (!b) continue;
            b->m_StartQueued = false;
            // A behaviour disabled before its turn stays unstarted; with its queued flag cleared
            // it can be queued again.
            if (b->m_Started || !b->m_EnabledState) continue;
            // Set before the call, so a Start that throws is not run a second time.
            b->m_Started = true;
            Guarded("Start", [b] { b->Start(); });
        }
    }
}

// ---- frame loop ----

void Engine::Step(double unscaledDelta, double realDelta) {
    // After Fail nothing advances any more, not even the clock.
    if (!m_FatalError.empty()) return;
    auto& t = Time::S();
    m_InFrame = true;
    t.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    t.deltaTime = static_cast<float>(unscaledDelta * t.timeScale);
    t.unscaledTime += unscaledDelta;
    // A negative realDelta means no measured time was given, and the frame's own delta is used.
    t.realtime += realDelta >= 0 ? realDelta : unscaledDelta;
    t.time += unscaledDelta * t.timeScale;
    ++t.frameCount;  // 1 during the first frame

    DeliverPostedMessages();
    for (auto& s : m_Systems) Guarded("OnFrameBegin", [&] { s->OnFrameBegin(); });
    RunPendingStarts();

    // With a fixed step of 0.02 s the cap is about 0.353 s: a 2 s stall at normal speed runs 17
    // steps, carries about 0.013 s over and drops the rest.
    m_FixedAccumulator = std::min(m_FixedAccumulator + unscaledDelta * t.timeScale, kMaxFixedTimePerFrame + t.fixedDeltaTime);
    // The small tolerance keeps rounding from putting off a step that is due.
    while (m_FixedAccumulator >= t.fixedDeltaTime - 1e-7) {
        m_FixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        RunPhase(kFixed, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
        for (auto& s : m_Systems) Guarded("OnFixedStep", [&] { s->OnFixedStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
    }

    // Behaviours that became active during the fixed steps get their Start before their first
    // Update.
    RunPendingStarts();
    RunPhase(kUpdate, "Update", [](Behaviour* b) { b->Update(); });

    m_Routines.Tick();
    for (auto& s : m_Systems) Guarded("OnAfterRoutines", [&] { s->OnAfterRoutines(t.deltaTime); });

    RunPhase(kLate, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });

    // Compaction comes last of the three, so it also clears the entries emptied by destruction and
    // by the scene change.
    ProcessDestroyQueue();
    ProcessSceneLoad();
    CompactBehaviours();
    for (auto& s : m_Systems) Guarded("OnRender", [&] { s->OnRender(); });
    m_InFrame = false;
}

// ---- destruction ----

void Engine::QueueDestroy(Object* object) { m_DestroyQueue.push_back(object->Token()); }

// Repeats until the queue stays empty, since OnDestroy may queue more. The queue holds tokens
// instead of pointers, so an object that has gone in the meantime is skipped.
void Engine::ProcessDestroyQueue() {
    while (!m_DestroyQueue.empty()) {
        auto queue = std::move(m_DestroyQueue);
        m_DestroyQueue.clear();
        for (auto& token : queue) {
            Object* o = token->object;
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* b = dynamic_cast<Behaviour*>(o))
                DestroyComponentNow(b);
        }
    }
}

void Engine::DestroyNow(GameObject* go) {
    if (go->m_Destroying) return;
    // The whole tree is marked before any handler runs, so a nested DestroyNow on one of its
    // objects returns at once. Deactivation then covers the tree before the first OnDestroy.
    go->ForEachInTree([](GameObject& o) { o.m_Destroying = true; });
    go->RefreshActive(false);
    go->ForEachInTree([this](GameObject& o) {
        for (size_t i = 0; i < o.m_Components.size(); ++i) {
            Behaviour* b = o.m_Components[i].get();
            m_Routines.StopAll(b);
            if (b->m_Awoken) Guarded("OnDestroy", [b] { b->OnDestroy(); });
        }
    });
    Scene* scene = go->scene();
    if (Transform* parent = go->transform().parent()) {
        // The parent holds a plain pointer to this transform, which would dangle once the tree is
        // released.
        std::erase(parent->m_Children, &go->transform());
        go->transform().m_Parent = nullptr;
        go->transform().Invalidate();
    } else if (scene) {
        scene->RemoveRoot(go);
    }
    if (!scene) return;
    scene->ReleaseTree(*go);  // the objects go with the returned owners
}

void Engine::DestroyComponentNow(Behaviour* b) {
    GameObject& go = b->gameObject();
    go.DeactivateBehaviour(b, true);
    if (b->m_Awoken) Guarded("OnDestroy", [b] { b->OnDestroy(); });
    // Searched for only now, because OnDestroy may have changed the component list. Erasing the
    // owner frees the behaviour, so `b` must not be used afterwards.
    auto it = std::find_if(go.m_Components.begin(), go.m_Components.end(), [b](const auto& c) { return c.get() == b; });
    if (it != go.m_Components.end()) go.m_Components.erase(it);
}

void Engine::ActivateTree(GameObject* root) {
    Transform* parent = root->transform().parent();
    // A root has no parent to take its active state from, so IsLive decides.
    root->RefreshActive(parent ? parent->gameObject().activeInHierarchy() : root->IsLive());
}

// Survival applies to whole trees: asking for a child moves its root and everything below it.
// Objects already among the survivors, or in a scene that is not live, stay where they are.
void Engine::MakeSurvivor(GameObject* object) {
    GameObject* root = &object->transform().root().gameObject();
    Scene* from = root->scene();
    if (!from || from == m_Survivors.get() || !from->live()) return;
    from->RemoveRoot(root);
    GameObject::MoveTree(*root, *from, *m_Survivors);
    m_Survivors->AddRoot(root);
}

// ---- scenes ----

void Engine::RequestLoadScene(const std::string& name) {
    if (!std::filesystem::exists(ObjectLoader::SceneFile(m_Options.assetsDir, name))) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: no file " +
                        ObjectLoader::SceneFile(m_Options.assetsDir, name).string());
        return;
    }
    // Only noted here and loaded at the end of Step; a later request in the same frame replaces
    // this one.
    m_PendingScene = name;
}

void Engine::RequestLoadScene(int buildIndex) {
    const auto& scenes = m_Settings.scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build list");
        return;
    }
    RequestLoadScene(scenes[buildIndex]);
}

void Engine::LoadSceneNow(const std::string& name) {
    // A request still waiting would otherwise replace this scene at the end of the next frame. The
    // load below is not wrapped in Guarded, unlike in ProcessSceneLoad.
    m_PendingScene.reset();
    DoLoadScene(name);
}

void Engine::ProcessSceneLoad() {
    if (!m_PendingScene) return;
    std::string name = *m_PendingScene;
    // Cleared before the load, so a request made by an Awake of the new scene is kept for the next
    // frame.
    m_PendingScene.reset();
    Guarded(("LoadScene " + name).c_str(), [&] { DoLoadScene(name); });
}

void Engine::DoLoadScene(const std::string& name) {
    // Read the whole file first: a broken scene leaves the running one in place.
    auto scene = ObjectLoader::LoadSceneFile(m_Options.assetsDir, name, m_Settings.SceneIndex(name), m_Settings);
    // Systems hear of the unloading while the old scene's objects still exist.
    for (auto& s : m_Systems) Guarded("OnSceneUnloading", [&] { s->OnSceneUnloading(*m_ActiveScene); });
    UnloadScene(*m_ActiveScene);
    m_ActiveScene = std::move(scene);
    m_ActiveScene->SetLive(true);
    ++m_SceneLoads;
    for (auto& s : m_Systems) Guarded("OnSceneLoaded", [&] { s->OnSceneLoaded(*m_ActiveScene); });
    // Creation runs for every active object before any first start (starts run next frame); the
    // whole scene is marked active first, so each creation step sees all of it.
    GameObject::RefreshActive(std::vector<GameObject*>(m_ActiveScene->roots()), true);
}

// Empties the scene but keeps the Scene itself. It works on a copy of the roots, as handlers may
// change the list, and deactivates all trees before the first OnDestroy, so each handler finds the
// whole scene already inactive.
void Engine::UnloadScene(Scene& scene) {
    auto roots = scene.roots();
    for (GameObject* root : roots) root->ForEachInTree([](GameObject& o) { o.m_Destroying = true; });
    GameObject::RefreshActive(roots, false);
    for (GameObject* root : roots)
        root->ForEachInTree([this](GameObject& o) {
            for (size_t i = 0; i < o.m_Components.size(); ++i) {
                Behaviour* b = o.m_Components[i].get();
                m_Routines.StopAll(b);
                if (b->m_Awoken) Guarded("OnDestroy", [b] { b->OnDestroy(); });
            }
        });
    scene.m_Roots.clear();
    scene.m_Objects.clear();
}

// ---- messages and application events ----

bool Engine::SendMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
    GameObject* go = GameObject::Find(objectName);
    if (!go) {
        Debug::LogWarning("SendMessage " + method + ": no object named '" + objectName + "'; dropped");
        return false;
    }
    bool handled = false;
    for (size_t i = 0; i < go->m_Components.size(); ++i) {
        Behaviour* b = go->m_Components[i].get();
        const ComponentInfo* info = ComponentRegistry::Instance().FindFor(*b);
        if (!info) continue;
        auto it = info->messages.find(method);
        if (it == info->messages.end()) continue;
        handled = true;
        Guarded("SendMessage", [&] { it->second(*b, argument); });
    }
    if (!handled) Debug::LogWarning("SendMessage " + method + " has no receiver on '" + objectName + "'; dropped");
    return handled;
}

void Engine::PostMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
    std::lock_guard<std::mutex> lock(m_PostedMutex);
    m_Posted.push_back({objectName, method, argument});
    // Set under the lock, so the flag and the list change together.
    m_HasPosted.store(true, std::memory_order_release);
}

void Engine::DeliverPostedMessages() {
    // Most frames have nothing posted: then the flag answers without the lock.
    if (!m_HasPosted.load(std::memory_order_acquire)) return;
    std::vector<std::array<std::string, 3>> posted;
    {
        std::lock_guard<std::mutex> lock(m_PostedMutex);
        // Swapped out and delivered after the lock is released: a handler that posts again would
        // otherwise block on the mutex. Its message waits for the next frame.
        posted.swap(m_Posted);
        m_HasPosted.store(false, std::memory_order_release);
    }
    for (auto& m : posted) SendMessage(m[0], m[1], m[2]);
}

void Engine::SetApplicationPause(bool paused) {
    auto& all = m_Lists[kAll];
    // The count is fixed at the start, so behaviours awoken by a handler are not told in this
    // round. Disabled ones are told as well.
    for (size_t i = 0, n = all.size(); i < n; ++i)
        if (Behaviour* b = all[i]) Guarded("OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void Engine::SetApplicationFocus(bool focused) {
    auto& all = m_Lists[kAll];
    for (size_t i = 0, n = all.size(); i < n; ++i)
        if (Behaviour* b = all[i]) Guarded("OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
}

}  // namespace pellora
