#include "platform/widgets/FocusGroup.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(FocusGroup)

namespace {
std::uint64_t g_Enablings = 0;

std::vector<FocusGroup*>& EnabledGroups() {
    static std::vector<FocusGroup*> groups;
    return groups;
}

void Forget(FocusGroup* group) {
    auto& groups = EnabledGroups();
    groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
}
}  // namespace

// Also on destruction: an engine torn down as a whole need not disable its objects first.
FocusGroup::~FocusGroup() {
    Forget(this);
}

void FocusGroup::OnEnable() {
    m_EnabledAt = ++g_Enablings;
    auto& groups = EnabledGroups();
    if (std::find(groups.begin(), groups.end(), this) == groups.end()) groups.push_back(this);
}

void FocusGroup::OnDisable() {
    Forget(this);
}

const std::vector<FocusGroup*>& FocusGroup::Enabled() {
    return EnabledGroups();
}

std::uint64_t FocusGroup::enablings() {
    return g_Enablings;
}

}  // namespace pellora
