/*
 * Lays the climb one element at a time. Start places the opening platforms, and each later
 * DecidePath event adds a step at platformSpawnPosition and then moves that position on.
 * DecidePath picks between a run counted down by spawnPlatformCount and, while isSpawnSpike is
 * set, the paired steps after a spike. Both routes end in Place, which prepares a pooled platform,
 * switches it on and records it. MoveDown shifts the stored positions with the world, so later
 * steps still join the platforms already laid.
 */
#include "gameplay/PlatformSpawner.h"

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameManager.h"
#include "gameplay/GameReport.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/PlatformScript.h"
#include "gameplay/WorldRecentre.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Random.h"

namespace pellora {

void PlatformSpawner::Awake() {
    EventCenter::AddListener(EventDefine::DecidePath, CallBack<>(this, &PlatformSpawner::DecidePath));
    vars = ManagerVars::GetManagerVars();
    if (!vars) throw NullReferenceError("the configuration asset \"ManagerVarsContainer\" is missing");
    GameReport::Register();
}

void PlatformSpawner::OnDestroy() {
    EventCenter::RemoveListener(EventDefine::DecidePath, CallBack<>(this, &PlatformSpawner::DecidePath));
}

void PlatformSpawner::Start() {
    RandomPlatformTheme();
    platformSpawnPosition = startSpawnPos;
    for (int i = 0; i < 5; ++i) {
        // Refilled each time round, so DecidePath counts 5 down to 4 and lays five normal
        // platforms in one direction. The last 4 carries over: the next calls lay normals at 3, 2
        // and 1, then the first special element at 0.
        spawnPlatformCount = 5;
        DecidePath();
    }
    if (!vars->characterPre) throw NullReferenceError("the configuration asset has no characterPre");
    Instantiate(vars->characterPre->root(), kCharacterSpawn);
}

void PlatformSpawner::Update() {
    const GameManager& game = *GameManager::Instance;
    if (game.IsGameStarted && !game.IsGameOver) UpdateFallTime();
}

void PlatformSpawner::LateUpdate() {
    WorldRecentre::IfDue(*this);
}

void PlatformSpawner::MoveDown(float dy) {
    platformSpawnPosition.y -= dy;
    spikeDirPlatformPos.y -= dy;
    for (PathElement& e : recentMainPath) e.y -= dy;
    // Grows by what the heights lose, so position.y + climbOffset stays the same for a given point
    // of the climb.
    climbOffset += dy;
}

void PlatformSpawner::UpdateFallTime() {
    // The score must be above the milestone, not equal to it. With the default fields, 11 points
    // give a fall time of 1.8 and 21 points 1.62; the seventh cut would give 0.96 and is held at
    // minFallTime.
    if (GameManager::Instance->GetGameScore() > milestoneCount) {
        milestoneCount *= 2;
        fallTime = std::max(fallTime * multiple, minFallTime);
    }
}

void PlatformSpawner::RandomPlatformTheme() {
    const int i = Random::Range(0, static_cast<int>(vars->platformThemeSpriteList.size()) - 1);
    selectPlatformSprite = vars->platformThemeSpriteList.at(static_cast<size_t>(i));
    // Index 2 alone selects the winter groups, so the order of platformThemeSpriteList matters.
    groupType = i == 2 ? PlatformGroupType::Winter : PlatformGroupType::Grass;
    themeIndex = i;
}

void PlatformSpawner::DecidePath() {
    if (isSpawnSpike) {
        AfterSpawnSpike();
        return;
    }
    if (spawnPlatformCount >= 1) {
        --spawnPlatformCount;
    } else {
        // The spawn position was already moved on in the old direction, so the platform laid now
        // still continues the old line and the turn shows from the next one. A drawn count of 2
        // gives normals at 2 and 1, then the special element at 0.
        isLeftSpawn = !isLeftSpawn;
        spawnPlatformCount = Random::Range(1, 3);
    }
    SpawnPlatform();
}

void PlatformSpawner::SpawnPlatform() {
    const int ranObstacleDir = Random::Range(0, 1);
    if (spawnPlatformCount >= 1) {
        SpawnNormalPlatform(ranObstacleDir);
    } else if (spawnPlatformCount == 0) {
        const int k = Random::Range(0, 2);
        if (k == 0) {
            SpawnCommonPlatformGroup(ranObstacleDir);
        } else if (k == 1) {
            if (groupType == PlatformGroupType::Winter)
                SpawnWinterPlatformGroup(ranObstacleDir);
            else
                SpawnGrassPlatformGroup(ranObstacleDir);
        } else {
            SpawnSpikePlatform(isLeftSpawn ? 0 : 1);
            afterSpawnSpikeSpawnCount = 4;
            isSpawnSpike = true;
            // Worked out before the step at the end of this method, while platformSpawnPosition is
            // still the spike platform's own place. With a left spike at x = 2, the branch starts
            // at 0.35 and the real path goes on to the right.
            spikeDirPlatformPos = {spikeSpawnLeft ? platformSpawnPosition.x - kSpikeBranchOffset
                                                  : platformSpawnPosition.x + kSpikeBranchOffset,
                                   platformSpawnPosition.y + vars->nextYPos, 0};
        }
    }
    const int d = Random::Range(0, 7);
    if (d >= 6 && GameManager::Instance->PlayerIsMove) {
        GameObject* diamond = ObjectPool::Instance->GetDiamond();
        const Vector3 at{platformSpawnPosition.x, platformSpawnPosition.y + 0.5f, 0};
        diamond->transform().SetPosition(at);
        diamond->SetActive(true);
        Record("diamond", at, false);
    }
    platformSpawnPosition = isLeftSpawn ? StepLeft(platformSpawnPosition, vars->nextXPos, vars->nextYPos)
                                        : StepRight(platformSpawnPosition, vars->nextXPos, vars->nextYPos);
}

void PlatformSpawner::SpawnNormalPlatform(int ranObstacleDir) {
    Place(ObjectPool::Instance->GetNormalPlatform(), platformSpawnPosition, ranObstacleDir, "normal", false);
}

void PlatformSpawner::SpawnCommonPlatformGroup(int ranObstacleDir) {
    Place(ObjectPool::Instance->GetCommonPlatformGroup(), platformSpawnPosition, ranObstacleDir, "common",
          false);
}

void PlatformSpawner::SpawnGrassPlatformGroup(int ranObstacleDir) {
    Place(ObjectPool::Instance->GetGrassPlatformGroup(), platformSpawnPosition, ranObstacleDir, "grass",
          false);
}

void PlatformSpawner::SpawnWinterPlatformGroup(int ranObstacleDir) {
    Place(ObjectPool::Instance->GetWinterPlatformGroup(), platformSpawnPosition, ranObstacleDir, "winter",
          false);
}

void PlatformSpawner::SpawnSpikePlatform(int dir) {
    GameObject* go;
    const char* kind;
    if (dir == 1) {
        spikeSpawnLeft = true;
        go = ObjectPool::Instance->GetLeftSpikePlatform();
        kind = "spikeLeft";
    } else {
        spikeSpawnLeft = false;
        go = ObjectPool::Instance->GetRightSpikePlatform();
        kind = "spikeRight";
    }
    Place(go, platformSpawnPosition, dir, kind, false);
}

void PlatformSpawner::AfterSpawnSpike() {
    if (afterSpawnSpikeSpawnCount >= 1) {
        --afterSpawnSpikeSpawnCount;
        Place(ObjectPool::Instance->GetNormalPlatform(), platformSpawnPosition, 1, "normal", false);
        platformSpawnPosition = spikeSpawnLeft
                                    ? StepRight(platformSpawnPosition, vars->nextXPos, vars->nextYPos)
                                    : StepLeft(platformSpawnPosition, vars->nextXPos, vars->nextYPos);
        Place(ObjectPool::Instance->GetNormalPlatform(), spikeDirPlatformPos, 1, "normal", true);
        spikeDirPlatformPos = spikeSpawnLeft ? StepLeft(spikeDirPlatformPos, vars->nextXPos, vars->nextYPos)
                                             : StepRight(spikeDirPlatformPos, vars->nextXPos, vars->nextYPos);
    } else {
        // Four calls have laid pairs; the fifth still owes its hop a platform. Clearing the flag
        // first sends DecidePath down its normal route, where spawnPlatformCount is 0 and a new
        // run starts. Left set, the two methods would call each other without end.
        isSpawnSpike = false;
        DecidePath();
    }
}

void PlatformSpawner::Place(GameObject* go, Vector3 position, int obstacleDir, const char* kind,
                            bool branch) {
    go->transform().SetPosition(position);
    auto* platform = go->GetComponent<PlatformScript>();
    if (!platform) throw NullReferenceError("pooled platform '" + go->name() + "' has no PlatformScript");
    platform->Init(selectPlatformSprite, fallTime, obstacleDir);
    go->SetActive(true);
    Record(kind, position, branch);
}

void PlatformSpawner::Record(const char* kind, Vector3 position, bool branch) {
    PathElement e{kind, position.x, position.y, branch};
    if (!branch && e.kind != "diamond") {
        // Copied while e.y is still a world height, because MoveDown shifts this list. The copy in
        // placedPath includes climbOffset and is never shifted: after one move of 8192, a platform
        // at y = 10 is stored as 8202.
        recentMainPath.push_back(e);
        if (recentMainPath.size() > kRecentMainPathLength) recentMainPath.pop_front();
    }
    // The report's path says where an element is on the climb, not in the moved world.
    e.y = static_cast<float>(position.y + climbOffset);
    if (placedPath.size() < kPlacedPathLimit) placedPath.push_back(std::move(e));
}

PELLORA_REGISTER_COMPONENT(PlatformSpawner)

}  // namespace pellora
