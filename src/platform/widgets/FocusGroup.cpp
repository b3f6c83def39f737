#include "platform/widgets/FocusGroup.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(FocusGroup)

namespace {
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
    auto& groups = EnabledGroups();
    if (std::find(groups.begin(), groups.end(), this) == groups.end()) groups.push_back(this);
}

void FocusGroup::OnDisable() {
    Forget(this);
}

const std::vector<FocusGroup*>& FocusGroup::Enabled() {
    return EnabledGroups();
}

}  // namespace pellora
