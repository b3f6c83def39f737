/*
 * Each registered type is held as one owned record, and two maps of raw pointers into that storage
 * answer lookups by name and by type, giving null for an unknown key.
 */
#include "platform/engine/ComponentRegistry.h"

#include "platform/engine/Errors.h"

namespace pellora {

const FieldInfo* ComponentInfo::FindField(const std::string& field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so static registrations in other source files work in whatever order
    // they run.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentInfo info) {
    if (m_ByName.count(info.name)) throw DuplicateKeyError("component type registered twice: " + info.name);
    // The heap keeps each record's address fixed while m_Infos grows, so the map pointers stay
    // valid.
    auto owned = std::make_unique<ComponentInfo>(std::move(info));
    m_ByName[owned->name] = owned.get();
    m_ByType[owned->type] = owned.get();
    m_Infos.push_back(std::move(owned));
}

const ComponentInfo* ComponentRegistry::Find(const std::string& name) const {
    auto it = m_ByName.find(name);
    return it == m_ByName.end() ? nullptr : it->second;
}

const ComponentInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = m_ByType.find(type);
    return it == m_ByType.end() ? nullptr : it->second;
}

}  // namespace pellora
