#pragma once
// A part attached to a scene object. Every component the engine can load, copy or hand out is a
// Behaviour (see Behaviour.h); this base only ties the part to its object.
#include <string>

#include "platform/engine/Object.h"

namespace pellora {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *m_GameObject; }
    Transform& transform() const { return *m_Transform; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class ObjectCopier;
    friend class ObjectLoader;
    // Ties the part to its object; the object's transform is kept beside it, as behaviours ask for
    // it all the time and GameObject is not complete here.
    void SetOwner(GameObject* owner);
    GameObject* m_GameObject = nullptr;
    Transform* m_Transform = nullptr;
};

}  // namespace pellora
