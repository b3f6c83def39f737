/*
 * Fills one list per kind with inactive copies at creation, then hands out the first inactive one
 * or adds a new copy when all are in use. The active state is the only record of what is taken, so
 * a caller must activate an object before asking for the same kind again, or it gets the same one
 * twice. For the report, a table of names and member pointers gives access to the lists by kind.
 */
#include "gameplay/ObjectPool.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Random.h"

namespace pellora {

void ObjectPool::Awake() {
    Instance = this;
    // The templates have to be loaded before Init, which reads them through vars without a check.
    vars = ManagerVars::GetManagerVars();
    if (!vars) throw NullReferenceError("the configuration asset \"ManagerVarsContainer\" is missing");
    Init();
}

void ObjectPool::Init() {
    for (int i = 0; i < initSpawnCount; ++i) InstantiateObject(vars->normalPlatformPre, normalPlatformList);
    // Each round adds one copy of every template in the group, so the list ends up with rounds
    // times group size: 5 rounds over 3 templates make 15 copies, with the templates alternating.
    // The other two groups are filled the same way.
    for (int i = 0; i < initSpawnCount; ++i)
        for (const auto& t : vars->commonPlatformGroup) InstantiateObject(t, commonPlatformList);
    for (int i = 0; i < initSpawnCount; ++i)
        for (const auto& t : vars->grassPlatformGroup) InstantiateObject(t, grassPlatformList);
    for (int i = 0; i < initSpawnCount; ++i)
        for (const auto& t : vars->winterPlatformGroup) InstantiateObject(t, winterPlatformList);
    for (int i = 0; i < initSpawnCount; ++i)
        InstantiateObject(vars->spikePlatformLeft, spikePlatformLeftList);
    for (int i = 0; i < initSpawnCount; ++i)
        InstantiateObject(vars->spikePlatformRight, spikePlatformRightList);
    for (int i = 0; i < initSpawnCount; ++i) InstantiateObject(vars->deathEffect, deathEffectList);
    for (int i = 0; i < initSpawnCount; ++i) InstantiateObject(vars->diamondPre, diamondList);
}

GameObject* ObjectPool::InstantiateObject(const ManagerVars::TemplateRef& original, List& list) {
    if (!original) throw NullReferenceError("the object pool was given an empty template");
    // Copies become children of the pool. FirstFree tests activity in the hierarchy, so if the
    // pool's own object were inactive, every child would count as free.
    GameObject* copy = Instantiate(original->root(), &transform());
    copy->SetActive(false);
    list.emplace_back(copy);
    return copy;
}

GameObject* ObjectPool::FirstFree(const List& list) {
    for (const auto& h : list) {
        GameObject* go = h.Get();
        // A handle whose object no longer exists is passed over, and its entry stays in the list.
        if (go && !go->activeInHierarchy()) return go;
    }
    return nullptr;
}

GameObject* ObjectPool::FreeOrNew(List& list, const ManagerVars::TemplateRef& original) {
    if (GameObject* go = FirstFree(list)) return go;
    return InstantiateObject(original, list);
}

// The random choice applies only when the list has to grow; a reused copy is simply the first free
// one in list order, whatever its template.
GameObject* ObjectPool::FreeOrNewOfGroup(List& list, const std::vector<ManagerVars::TemplateRef>& group) {
    if (GameObject* go = FirstFree(list)) return go;
    const int i = Random::Range(0, static_cast<int>(group.size()) - 1);
    // The checked at() throws for an index outside the group, which is any index when the group is
    // empty.
    return InstantiateObject(group.at(static_cast<size_t>(i)), list);
}

GameObject* ObjectPool::GetNormalPlatform() {
    return FreeOrNew(normalPlatformList, vars->normalPlatformPre);
}
GameObject* ObjectPool::GetCommonPlatformGroup() {
    return FreeOrNewOfGroup(commonPlatformList, vars->commonPlatformGroup);
}
GameObject* ObjectPool::GetGrassPlatformGroup() {
    return FreeOrNewOfGroup(grassPlatformList, vars->grassPlatformGroup);
}
GameObject* ObjectPool::GetWinterPlatformGroup() {
    return FreeOrNewOfGroup(winterPlatformList, vars->winterPlatformGroup);
}
GameObject* ObjectPool::GetLeftSpikePlatform() {
    return FreeOrNew(spikePlatformLeftList, vars->spikePlatformLeft);
}
GameObject* ObjectPool::GetRightSpikePlatform() {
    return FreeOrNew(spikePlatformRightList, vars->spikePlatformRight);
}
GameObject* ObjectPool::GetDeathEffect() {
    return FreeOrNew(deathEffectList, vars->deathEffect);
}
GameObject* ObjectPool::GetDiamond() {
    return FreeOrNew(diamondList, vars->diamondPre);
}

namespace {
// Each pooled kind's report name and its list.
struct PooledKind {
    const char* name;
    // A member pointer instead of a list, so one constant table serves whichever pool it is
    // applied to.
    ObjectPool::List ObjectPool::*list;
};
// KindNames, ListOf and, through it, Count all work from this table, so a new kind needs a row
// here to be reported. Row order is the order of the names.
constexpr PooledKind kPooledKinds[] = {
    {"normal", &ObjectPool::normalPlatformList},       {"common", &ObjectPool::commonPlatformList},
    {"grass", &ObjectPool::grassPlatformList},         {"winter", &ObjectPool::winterPlatformList},
    {"spikeLeft", &ObjectPool::spikePlatformLeftList}, {"spikeRight", &ObjectPool::spikePlatformRightList},
    {"deathEffect", &ObjectPool::deathEffectList},     {"diamond", &ObjectPool::diamondList},
};
}  // namespace

const std::vector<std::string>& ObjectPool::KindNames() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const PooledKind& k : kPooledKinds) out.emplace_back(k.name);
        return out;
    }();
    return names;
}

const ObjectPool::List& ObjectPool::ListOf(const std::string& kind) const {
    for (const PooledKind& k : kPooledKinds)
        if (kind == k.name) return this->*k.list;
    throw ArgumentError("no pooled kind '" + kind + "'");
}

ObjectPool::KindCount ObjectPool::Count(const std::string& kind) const {
    KindCount c;
    for (const auto& h : ListOf(kind)) {
        // Entries whose object is gone still add to count, but not to active.
        ++c.count;
        if (GameObject* go = h.Get(); go && go->activeInHierarchy()) ++c.active;
    }
    return c;
}

PELLORA_REGISTER_COMPONENT(ObjectPool)

}  // namespace pellora
