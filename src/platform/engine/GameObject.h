#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace pellora {

class Scene;

class GameObject : public Object {
public:
    // Makes a new, active, empty object as a root of the active scene.
    static GameObject* Create(const std::string& name = "GameObject");
    // Makes a new object in the given scene (a template's storage, for example).
    static GameObject* CreateIn(Scene& scene, const std::string& name);

    ~GameObject() override;

    const std::string& name() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& tag() const { return m_Tag; }
    // Tags must be declared in the project settings; an unknown tag raises ArgumentError.
    void SetTag(const std::string& tag);
    // Counts SetTag calls, so lookups by tag can keep their answer until a tag changes.
    static std::uint64_t tagChanges() { return s_TagChanges; }
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }
    int layer() const { return m_Layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }
    Scene* scene() const { return m_Scene; }

    // Components.
    template <typename T>
    T* AddComponent() {
        auto component = Behaviour::Make<T>();
        T* raw = static_cast<T*>(component.get());
        Attach(std::move(component));
        return raw;
    }
    Behaviour* AddComponent(std::type_index type);  // through the component registry
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its children depth-first in order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.children())
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_Transform; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return m_Components; }

    // Lookups over the live scenes (the active scene and the survivors). Only active objects are found.
    // Find accepts a name or a path "Canvas/MainPanel".
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // Lifecycle hooks used by the engine.
    bool IsLive() const;       // belongs to a running scene (not a template's storage)
    bool IsDestroying() const { return m_Destroying; }

private:
    inline static std::uint64_t s_TagChanges = 0;
    friend class Engine;
    friend class Behaviour;
    friend class Scene;
    friend class Transform;
    friend class ObjectCopier;
    friend class ObjectLoader;
    explicit GameObject(std::string name) : m_Name(std::move(name)) {}

    void Attach(std::unique_ptr<Behaviour> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        for (const auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : m_Transform.children())
            child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy down the tree and runs the enable/disable phases on changes.
    void RefreshActive(bool parentActive);
    // The same for several trees at once (a scene's roots): all are marked before any phase runs.
    static void RefreshActive(std::span<GameObject* const> roots, bool parentActive);
    void MarkActive(bool parentActive, std::vector<std::pair<Handle<GameObject>, bool>>& changed);
    void ActivateBehaviour(Behaviour* b);
    void DeactivateBehaviour(Behaviour* b, bool stopRoutines);
    // Moves an object and its descendants from one scene's ownership to another's.
    static void MoveTree(GameObject& object, Scene& from, Scene& to);
    template <typename F>
    void ForEachInTree(F&& f) {
        f(*this);
        for (Transform* child : std::vector<Transform*>(m_Transform.children())) child->gameObject().ForEachInTree(f);
    }

    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;  // set when placed in a live scene
    bool m_Destroying = false;
    Transform m_Transform{*this};
    std::vector<std::unique_ptr<Behaviour>> m_Components;
    Scene* m_Scene = nullptr;
};

// Destroys an object (with its children) or a component at the end of the current frame.
void Destroy(GameObject* object);
void Destroy(Behaviour* component);
template <typename T>
void Destroy(const Handle<T>& handle) {
    if (T* p = handle.Get()) Destroy(p);
}
// Destroys at once; for engine use and tests.
void DestroyImmediate(GameObject* object);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// A deep copy: the whole tree, registered component fields, references inside the tree remapped.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Transform* parent = nullptr);

}  // namespace pellora
