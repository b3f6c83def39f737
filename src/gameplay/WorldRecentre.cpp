/*
 * Subtracts one height from the camera, the character, the pooled objects and the stored path
 * positions in a single call, after checks that refuse before anything has moved.
 */
#include "gameplay/WorldRecentre.h"

#include "core/GameManager.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/PlatformSpawner.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

namespace pellora {

namespace {

void MoveDown(Transform& t, float dy) {
    Vector3 p = t.position();
    p.y -= dy;
    t.SetPosition(p);
}

}  // namespace

bool WorldRecentre::IfDue(PlatformSpawner& spawner) {
    const GameManager* game = GameManager::Instance.Get();
    if (!game || !game->IsGameStarted || game->IsGameOver) return false;
    Camera* camera = Camera::main();
    const float dy = spawner.recentreHeight;
    // Written as !(dy > 0) so that a NaN height is refused as well as zero or a negative one. With
    // a height of 8192, a camera at 8195 goes to 3.
    if (!camera || !(dy > 0) || camera->transform().position().y < dy) return false;
    GameObject* character = GameObject::FindWithTag("Player");
    PlayerController* player = character ? character->GetComponent<PlayerController>() : nullptr;
    ObjectPool* pool = ObjectPool::Instance.Get();
    if (!player || !pool) return false;
    // Between hops only: a hop's tweens move toward targets in the world as it was.
    if (player->IsJumping() || Tween::ActiveCount(*character) > 0) return false;

    MoveDown(camera->transform(), dy);
    MoveDown(character->transform(), dy);
    player->MoveDown(dy);
    // There is no test for active objects: switched-off ones move too, and only empty handles are
    // skipped.
    for (const std::string& kind : ObjectPool::KindNames())
        for (const Handle<GameObject>& h : pool->ListOf(kind))
            if (GameObject* go = h.Get()) MoveDown(go->transform(), dy);
    spawner.MoveDown(dy);
    return true;
}

}  // namespace pellora
