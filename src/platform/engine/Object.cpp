/*
 * Depth-first walk behind the typed lookups. A false from the visitor passes back through each
 * level of the recursion and also ends the loop over scenes, whereas a skipped object reports true
 * so that its siblings are still visited.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace pellora {

namespace {
// Skipping an object skips its whole subtree, so its components and children are never tested on
// their own.
bool VisitTree(GameObject& o, bool includeInactive, const std::function<bool(Object&)>& visit) {
    // An object being destroyed is no longer part of its scene.
    if (o.IsDestroying() || (!includeInactive && !o.activeInHierarchy())) return true;
    if (!visit(o)) return false;
    for (const auto& c : o.components())
        if (!visit(*c)) return false;
    for (Transform* child : o.transform().children())
        if (!VisitTree(child->gameObject(), includeInactive, visit)) return false;
    return true;
}
}  // namespace

void Object::VisitSceneObjects(bool includeInactive, const std::function<bool(Object&)>& visit) {
    for (Scene* scene : Engine::Current().LiveScenes())
        for (GameObject* root : scene->roots())
            if (!VisitTree(*root, includeInactive, visit)) return;
}

}  // namespace pellora
