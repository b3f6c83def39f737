/*
 * Creates scene objects, keeps their active state in step with the hierarchy, and runs component
 * lifecycle calls when that state changes. A change passes through RefreshActive in two steps:
 * MarkActive updates the flags down the tree and records what changed, then ActivateBehaviour or
 * DeactivateBehaviour runs on the recorded objects' components. The lookups read the same flag and
 * skip inactive subtrees. Destruction is handed to the current Engine.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace pellora {

GameObject* GameObject::Create(const std::string& name) { return CreateIn(Engine::Current().activeScene(), name); }

GameObject* GameObject::CreateIn(Scene& scene, const std::string& name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = object.get();
    // Ownership moves to the scene here, so raw is kept for the steps that follow. The refresh has
    // to come afterwards, because MarkActive keeps an object without a live scene inactive.
    scene.Adopt(std::move(object), true);
    raw->RefreshActive(scene.live());
    return raw;
}

GameObject::~GameObject() = default;

void GameObject::SetTag(const std::string& tag) {
    // The check needs a current engine; without one the tag is accepted as given. It throws before
    // the assignment, so a rejected tag changes neither the object nor the change counter.
    if (auto* engine = Engine::TryCurrent(); engine && !engine->settings().HasTag(tag))
        throw ArgumentError("Tag: " + tag + " is not defined.", "tag");
    m_Tag = tag;
    ++s_TagChanges;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw ArgumentError("A game object can only be in one layer. The layer needs to be in the range [0...31]", "layer");
    m_Layer = layer;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    Transform* parent = m_Transform.parent();
    // A child follows its parent's effective state, while a root follows whether its scene is
    // live. Switching on a child of an inactive parent therefore changes m_ActiveSelf but runs no
    // callbacks yet.
    RefreshActive(parent ? parent->gameObject().activeInHierarchy() : (m_Scene && m_Scene->live()));
}

bool GameObject::IsLive() const { return m_Scene && m_Scene->live(); }

// Awake runs once per component, at its first activation, even if the component is disabled. Each
// flag is set before its callback, so a nested activation from inside the callback does not run it
// a second time.
void GameObject::ActivateBehaviour(Behaviour* b) {
    Engine& engine = Engine::Current();
    if (!b->m_Awoken) {
        b->m_Awoken = true;
        engine.OnAwoken(b);
        engine.Guarded("Awake", [b] { b->Awake(); });
    }
    // Tested after Awake, which may itself have disabled the component or deactivated its object.
    if (b->m_Enabled && !b->m_EnabledState && m_ActiveInHierarchy) {
        b->m_EnabledState = true;
        engine.Guarded("OnEnable", [b] { b->OnEnable(); });
        if (!b->m_Started) engine.QueueStart(b);
    }
}

// OnDisable runs only when m_EnabledState is set, so it always answers an earlier OnEnable.
// Routines are stopped before that test, so those of a disabled component end too when its object
// goes inactive.
void GameObject::DeactivateBehaviour(Behaviour* b, bool stopRoutines) {
    if (stopRoutines && b->m_Awoken) Engine::Current().routines().StopAll(b);
    if (!b->m_EnabledState) return;
    b->m_EnabledState = false;
    Engine::Current().Guarded("OnDisable", [b] { b->OnDisable(); });
}

void GameObject::RefreshActive(bool parentActive) {
    GameObject* self = this;
    RefreshActive(std::span<GameObject* const>(&self, 1), parentActive);
}

void GameObject::MarkActive(bool parentActive, std::vector<std::pair<Handle<GameObject>, bool>>& changed) {
    bool now = parentActive && m_ActiveSelf && m_Scene && m_Scene->live() && !m_Destroying;
    // An unchanged object ends the walk, since its children were computed from the same value.
    // Deactivating a parent whose child is already off records the parent but not that child,
    // which gets no second OnDisable.
    if (now == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = now;
    // Recorded before its children, so the callbacks later run from the top of the tree down.
    changed.emplace_back(this, now);
    for (Transform* child : m_Transform.children()) child->gameObject().MarkActive(now, changed);
}

void GameObject::RefreshActive(std::span<GameObject* const> roots, bool parentActive) {
    // Every object of the change reads its new state before any callback runs, so a creation step
    // sees the rest of the scene (or of the subtree) it arrives with.
    std::vector<std::pair<Handle<GameObject>, bool>> changed;
    for (GameObject* root : roots) root->MarkActive(parentActive, changed);
    // The list holds handles because a callback may destroy an object that comes later in it; such
    // an entry reads as null and its component loop never starts.
    for (auto& [handle, now] : changed) {
        GameObject* o = handle.Get();
        // Index loops: a lifecycle call may add components or children, or change this object again
        // (deactivated meanwhile: skipped; its own refresh has run the phases already).
        for (size_t i = 0; o && o->m_ActiveInHierarchy == now && i < o->m_Components.size(); ++i) {
            Behaviour* b = o->m_Components[i].get();
            if (now)
                o->ActivateBehaviour(b);
            else
                o->DeactivateBehaviour(b, true);
            o = handle.Get();  // destroyed at once by the call
        }
    }
}

void GameObject::Attach(std::unique_ptr<Behaviour> component) {
    Behaviour* raw = component.get();
    raw->SetOwner(this);
    m_Components.push_back(std::move(component));
    // On an inactive object the component just waits; the refresh that activates the object will
    // wake it.
    if (m_ActiveInHierarchy) ActivateBehaviour(raw);
}

Behaviour* GameObject::AddComponent(std::type_index type) {
    const ComponentInfo* info = ComponentRegistry::Instance().Find(type);
    if (!info) throw ArgumentError("component type is not registered", "type");
    auto c = info->create();
    Behaviour* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void GameObject::MoveTree(GameObject& object, Scene& from, Scene& to) {
    for (auto& owned : from.ReleaseTree(object)) to.Adopt(std::move(owned), false);
}

namespace {
// Depth-first search that tests a parent before its children. It can stop at an inactive object
// because nothing below one is active.
GameObject* FindInTree(GameObject& o, const std::function<bool(GameObject&)>& match) {
    if (!o.activeInHierarchy()) return nullptr;
    if (match(o)) return &o;
    for (Transform* c : o.transform().children())
        if (GameObject* found = FindInTree(c->gameObject(), match)) return found;
    return nullptr;
}

void CollectInTree(GameObject& o, const std::function<bool(GameObject&)>& match, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (match(o)) out.push_back(&o);
    for (Transform* c : o.transform().children()) CollectInTree(c->gameObject(), match, out);
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    for (Scene* scene : Engine::Current().LiveScenes()) {
        // A slash selects the path lookup, with no fallback to a search by name. A path that leads
        // to an inactive object counts as a miss, and the next live scene is tried.
        if (nameOrPath.find('/') != std::string::npos) {
            GameObject* o = scene->FindPath(nameOrPath);
            if (o && o->activeInHierarchy()) return o;
            continue;
        }
        for (GameObject* root : scene->roots())
            if (GameObject* o = FindInTree(*root, [&](GameObject& g) { return g.name() == nameOrPath; })) return o;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (Scene* scene : Engine::Current().LiveScenes())
        for (GameObject* root : scene->roots())
            if (GameObject* o = FindInTree(*root, [&](GameObject& g) { return g.tag() == tag; })) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : Engine::Current().LiveScenes())
        for (GameObject* root : scene->roots()) CollectInTree(*root, [&](GameObject& g) { return g.tag() == tag; }, out);
    return out;
}

void Destroy(GameObject* object) {
    if (object) Engine::Current().QueueDestroy(object);
}
void Destroy(Behaviour* component) {
    if (component) Engine::Current().QueueDestroy(component);
}
void DestroyImmediate(GameObject* object) {
    if (object) Engine::Current().DestroyNow(object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Current().MakeSurvivor(object);
}

}  // namespace pellora
