#pragma once
// Base of everything the engine can hand out handles to (scene objects and components).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace pellora {

class Object;

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct ObjectToken {
    Object* object = nullptr;
};

class Object {
public:
    Object() : m_Token(std::make_shared<ObjectToken>(ObjectToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { m_Token->object = nullptr; }

    const std::shared_ptr<ObjectToken>& Token() const { return m_Token; }

    // Lookups by type over the running scenes (the active scene, then the survivors), in hierarchy
    // order: the first scene object or component of type T on an active object, or all of them.
    // With includeInactive, inactive objects count too; a template's objects never do.
    template <typename T>
        requires std::is_base_of_v<Object, T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitSceneObjects(includeInactive, [&found](Object& o) { return !(found = dynamic_cast<T*>(&o)); });
        return found;
    }
    template <typename T>
        requires std::is_base_of_v<Object, T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitSceneObjects(includeInactive, [&out](Object& o) {
            if (T* t = dynamic_cast<T*>(&o)) out.push_back(t);
            return true;
        });
        return out;
    }

private:
    // Each scene object, then its components, then its children; stops when visit returns false.
    static void VisitSceneObjects(bool includeInactive, const std::function<bool(Object&)>& visit);

    std::shared_ptr<ObjectToken> m_Token;
};

}  // namespace pellora
