/*
 * Keeps a scene's objects in one flat owning list, with a second list of plain pointers to those
 * that are roots. Adopt brings an object in, ReleaseTree hands a whole tree back to the caller,
 * and AddRoot and RemoveRoot change the root list without touching ownership. Path searches start
 * from that root list.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine/GameObject.h"

namespace pellora {

Scene::Scene(std::string name, int buildIndex, bool live)
    : m_Name(std::move(name)), m_BuildIndex(buildIndex), m_Live(live) {}

Scene::~Scene() {
    // Children before parents is not required: destructors do not walk the hierarchy.
    m_Roots.clear();
    m_Objects.clear();
}

GameObject* Scene::FindPath(const std::string& fullPath) const {
    // "/Canvas/Panel" and "Canvas/Panel" both start at a root.
    std::string path = !fullPath.empty() && fullPath.front() == '/' ? fullPath.substr(1) : fullPath;
    // "Canvas/Panel/Title" splits into the root name "Canvas" and the rest "Panel/Title"; without
    // a slash the whole path is the root name.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : m_Roots) {
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root;
        // Roots may share a name, so a failed search below one goes on to the next.
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object, bool asRoot) {
    object->m_Scene = this;
    if (asRoot) m_Roots.push_back(object.get());
    m_Objects.push_back(std::move(object));
}

std::vector<std::unique_ptr<GameObject>> Scene::ReleaseTree(GameObject& root) {
    std::unordered_set<const GameObject*> tree;
    root.ForEachInTree([&](GameObject& o) { tree.insert(&o); });
    std::vector<std::unique_ptr<GameObject>> out;
    out.reserve(tree.size());
    std::erase_if(m_Objects, [&](std::unique_ptr<GameObject>& o) {
        if (!tree.count(o.get())) return false;
        o->m_Scene = nullptr;
        // The objects come out in the order of m_Objects, not in hierarchy order.
        out.push_back(std::move(o));
        return true;
    });
    // Does nothing when the tree hung below a parent and was not in the root list.
    RemoveRoot(&root);
    return out;
}

void Scene::AddRoot(GameObject* object) {
    if (std::find(m_Roots.begin(), m_Roots.end(), object) == m_Roots.end()) m_Roots.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) { std::erase(m_Roots, object); }

}  // namespace pellora
