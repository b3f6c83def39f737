/*
 * Ties a component to its object and reads name and tag through it, so those calls need an owner;
 * a null owner clears both pointers.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace pellora {

void Component::SetOwner(GameObject* owner) {
    m_GameObject = owner;
    m_Transform = owner ? &owner->transform() : nullptr;
}
const std::string& Component::name() const { return m_GameObject->name(); }
const std::string& Component::tag() const { return m_GameObject->tag(); }
bool Component::CompareTag(const std::string& tag) const { return m_GameObject->CompareTag(tag); }

}  // namespace pellora
