#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace pellora {

Transform& Component::transform() const { return m_GameObject->transform(); }
const std::string& Component::name() const { return m_GameObject->name(); }
const std::string& Component::tag() const { return m_GameObject->tag(); }
bool Component::CompareTag(const std::string& tag) const { return m_GameObject->CompareTag(tag); }

}  // namespace pellora
