/*
 * Builds one JSON snapshot of the running game for the run report. Registration hands over a
 * callable, and each call of it looks up the scene objects afresh, so no pointer outlives a build.
 * The values are then copied out through null checks, so a report can also be built when some or
 * all of the objects are absent. Ordered JSON keeps the keys in the order they are assigned here.
 */
#include "gameplay/GameReport.h"

#include <cstdlib>
#include <string>

#include "core/GameDataJson.h"
#include "core/GameManager.h"
#include "gameplay/BgTheme.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/PlatformSpawner.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RunReport.h"
#include "platform/render/Camera.h"

namespace pellora {

namespace {

template <typename T>
T* FindInScenes() {
    // Without a current engine there is nothing to search, so the result is null, as for an object
    // not found.
    return Engine::TryCurrent() ? Object::FindObjectOfType<T>(true) : nullptr;
}

nlohmann::ordered_json PathJson(const std::vector<PathElement>& path) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PathElement& e : path) {
        nlohmann::ordered_json j;
        j["kind"] = e.kind;
        j["x"] = RunReport::ShortFloat(e.x);
        j["y"] = RunReport::ShortFloat(e.y);
        // Written only for side branches; an element without the key is on the main path.
        if (e.branch) j["branch"] = true;
        list.push_back(std::move(j));
    }
    return list;
}

nlohmann::ordered_json TapsJson(const std::vector<TapRecord>& taps) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TapRecord& t : taps) {
        nlohmann::ordered_json j;
        j["time"] = t.time;
        j["side"] = t.left ? "left" : "right";
        list.push_back(std::move(j));
    }
    return list;
}

}  // namespace

void GameReport::Register() {
    RunReport::SetSection("game", [] { return Build(); });
}

nlohmann::ordered_json GameReport::Build() {
    nlohmann::ordered_json j;
    const GameManager* game = GameManager::Instance.Get();
    const PlatformSpawner* spawner = FindInScenes<PlatformSpawner>();
    const PlayerController* player = FindInScenes<PlayerController>();
    const BgTheme* background = FindInScenes<BgTheme>();
    const ObjectPool* pool = ObjectPool::Instance.Get();
    const Camera* camera = Camera::main();

    // Takes a pointer to member so that the null check stands in one place: a missing manager
    // gives null, distinct from a real false.
    auto flag = [&](bool GameManager::*member) -> nlohmann::ordered_json {
        if (!game) return nullptr;
        return game->*member;
    };
    j["IsGameStarted"] = flag(&GameManager::IsGameStarted);
    j["IsGameOver"] = flag(&GameManager::IsGameOver);
    j["IsPause"] = flag(&GameManager::IsPause);
    j["PlayerIsMove"] = flag(&GameManager::PlayerIsMove);
    // The explicit JSON type is needed because a number and nullptr have no common type in a
    // conditional expression.
    j["score"] = game ? nlohmann::ordered_json(game->GetGameScore()) : nullptr;
    j["diamonds"] = game ? nlohmann::ordered_json(game->GetGameDiamond()) : nullptr;
    j["hops"] = player ? nlohmann::ordered_json(player->Hops()) : nullptr;
    j["fallTime"] = spawner ? nlohmann::ordered_json(RunReport::ShortFloat(spawner->FallTime())) : nullptr;
    j["milestoneCount"] = spawner ? nlohmann::ordered_json(spawner->MilestoneCount()) : nullptr;
    // Without a player these two fall back to "none" and false, not to null.
    j["death"] = player ? player->Death() : "none";
    j["gameOverShown"] = player ? player->GameOverShown() : false;
    // Heights on the climb: the world may have been moved down on the way (see WorldRecentre).
    const double climbed = spawner ? spawner->ClimbOffset() : 0;
    // The sum is made in double and narrowed afterwards: y 3.5 with a climb offset of 200 reports
    // 203.5. Without a spawner the offset is 0 and the scene height is reported.
    auto height = [climbed](float y) { return RunReport::ShortFloat(static_cast<float>(y + climbed)); };
    if (player) {
        const Vector3 p = player->transform().position();
        j["player"] = {{"x", RunReport::ShortFloat(p.x)}, {"y", height(p.y)}};
    } else {
        j["player"] = nullptr;
    }
    j["cameraY"] = camera ? nlohmann::ordered_json(height(camera->transform().position().y)) : nullptr;
    j["theme"] = spawner ? nlohmann::ordered_json(spawner->ThemeIndex()) : nullptr;
    j["background"] = background ? nlohmann::ordered_json(background->BackgroundIndex()) : nullptr;
    if (pool) {
        nlohmann::ordered_json kinds;
        for (const std::string& kind : ObjectPool::KindNames()) {
            const ObjectPool::KindCount c = pool->Count(kind);
            kinds[kind] = {{"count", c.count}, {"active", c.active}};
        }
        j["pool"] = std::move(kinds);
    } else {
        j["pool"] = nullptr;
    }
    // Path and taps become empty lists when their owner is missing, so a consumer can iterate over
    // them unchecked.
    j["path"] = spawner ? PathJson(spawner->PlacedPath()) : nlohmann::ordered_json::array();
    j["taps"] = player ? TapsJson(player->Taps()) : nlohmann::ordered_json::array();
    // Null both without a manager and with one that holds no data.
    j["saved"] = game && game->data ? GameDataToJson(*game->data) : nullptr;
    return j;
}

}  // namespace pellora
