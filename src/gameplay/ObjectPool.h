#pragma once
// Ready-made, inactive copies of everything the endless path needs. An object is free while it is
// inactive and goes back by being deactivated; the pool only grows and never destroys anything.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ManagerVars.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace pellora {

class ObjectPool : public Behaviour {
public:
    using List = std::vector<Handle<GameObject>>;

    // The pool of the current scene; set at creation.
    static inline Handle<ObjectPool> Instance;

    std::int32_t initSpawnCount = 5;
    List normalPlatformList;
    List commonPlatformList;
    List grassPlatformList;
    List winterPlatformList;
    List spikePlatformLeftList;
    List spikePlatformRightList;
    List deathEffectList;
    List diamondList;
    std::shared_ptr<const ManagerVars> vars;

    void Awake() override;

    // Each returns a free object, still inactive: the caller places, initialises and activates it.
    GameObject* GetNormalPlatform();
    GameObject* GetCommonPlatformGroup();
    GameObject* GetGrassPlatformGroup();
    GameObject* GetWinterPlatformGroup();
    GameObject* GetLeftSpikePlatform();
    GameObject* GetRightSpikePlatform();
    GameObject* GetDeathEffect();
    GameObject* GetDiamond();

    struct KindCount {
        int count = 0;
        int active = 0;
    };
    // The kinds by their report names: "normal", "common", "grass", "winter", "spikeLeft",
    // "spikeRight", "deathEffect", "diamond".
    static const std::vector<std::string>& KindNames();
    // Raises ArgumentError for an unknown kind.
    const List& ListOf(const std::string& kind) const;
    KindCount Count(const std::string& kind) const;

    template <typename D>
    static void Describe(D& d) {
        d.Field("initSpawnCount", &ObjectPool::initSpawnCount);
    }

private:
    void Init();
    GameObject* InstantiateObject(const ManagerVars::TemplateRef& original, List& list);
    GameObject* FreeOrNew(List& list, const ManagerVars::TemplateRef& original);
    GameObject* FreeOrNewOfGroup(List& list, const std::vector<ManagerVars::TemplateRef>& group);
    static GameObject* FirstFree(const List& list);
};

}  // namespace pellora
