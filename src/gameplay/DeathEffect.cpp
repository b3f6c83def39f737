/*
 * Awake notes where each shard starts, OnEnable rewinds the clock and Update advances it until the
 * duration is reached. Show derives each position, scale and alpha from the elapsed time and the
 * stored starts, so a reused copy needs no other reset.
 */
#include "gameplay/DeathEffect.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace pellora {

void DeathEffect::Awake() {
    // Read once, before Show moves anything; entries share their index with shards.
    for (const auto& shard : shards) shardStarts.push_back(shard->transform().localPosition());
}

void DeathEffect::OnEnable() {
    elapsed = 0;
    Show(0);
}

void DeathEffect::Update() {
    elapsed += Time::deltaTime();
    if (elapsed >= duration) {
        gameObject().SetActive(false);
        return;
    }
    Show(elapsed);
}

void DeathEffect::Show(float t) {
    const float k = duration > 0 ? Mathf::Clamp01(t / duration) : 1.0f;
    for (size_t i = 0; i < shards.size() && i < shardStarts.size(); ++i) {
        SpriteRenderer* r = shards[i].Get();
        if (!r) continue;
        const Vector3 start = shardStarts[i];
        const Vector2 dir = start.xy().Normalized();
        // At speed 2.5, duration 0.8 and t 0.4 a shard is 1 unit out at alpha 0.5, and the puff
        // has scale 1.1 and alpha 0.4.
        r->transform().SetLocalPosition({start.x + dir.x * speed * t, start.y + dir.y * speed * t, start.z});
        Color c = r->color;
        c.a = 1 - k;
        r->SetColor(c);
    }
    if (SpriteRenderer* p = puff.Get()) {
        const float s = 0.4f + 1.4f * k;
        p->transform().SetLocalScale({s, s, 1});
        Color c = p->color;
        c.a = 0.8f * (1 - k);
        p->SetColor(c);
    }
}

PELLORA_REGISTER_COMPONENT(DeathEffect)

}  // namespace pellora
