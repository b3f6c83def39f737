#pragma once
// Deep copies of object trees: every object, every registered component field; references that
// point into the copied tree are remapped to the copies, others are kept.
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace pellora {

class GameObject;
class Transform;

class ObjectCopier {
public:
    // The copy is placed in the scene (under parent, if given) but not activated.
    static GameObject* CopyTree(const GameObject& source, Scene& scene, Transform* parent);
    // A new inactive object in the scene, appended under parent (or as a root), with no lifecycle run.
    static GameObject* NewObject(Scene& scene, const std::string& name, Transform* parent);

private:
    struct PendingCopy;
    struct CopyState;
    static GameObject* CloneNode(const GameObject& src, Scene& scene, Transform* parent, CopyState& state);
};

}  // namespace pellora
