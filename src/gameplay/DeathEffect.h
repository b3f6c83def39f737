#pragma once
// On the death-effect template: a burst whose shards fly outwards and whose puff swells, both fading;
// when it has played it switches itself off, which returns it to the pool.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/SpriteRenderer.h"

namespace pellora {

class DeathEffect : public Behaviour {
public:
    float duration = 0.8f;
    float speed = 2.5f;                          // shard speed, units per second
    std::vector<Handle<SpriteRenderer>> shards;  // fly out along their start direction
    Handle<SpriteRenderer> puff;                 // swells and fades

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    float Elapsed() const { return elapsed; }

    template <typename D>
    static void Describe(D& d) {
        d.Field("duration", &DeathEffect::duration);
        d.Field("speed", &DeathEffect::speed);
        d.Field("shards", &DeathEffect::shards);
        d.Field("puff", &DeathEffect::puff);
    }

private:
    void Show(float t);

    float elapsed = 0;
    std::vector<Vector3> shardStarts;
};

}  // namespace pellora
