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
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class ObjectCopier;
    friend class ObjectLoader;
    GameObject* m_GameObject = nullptr;
};

}  // namespace pellora
