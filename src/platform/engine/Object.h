#pragma once
// Base of everything the engine can hand out handles to (scene objects and components).
#include <memory>
#include <string>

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

private:
    std::shared_ptr<ObjectToken> m_Token;
};

}  // namespace pellora
