#pragma once
// Builds the endless path one step ahead of the player: straight runs of normal platforms, each
// ending in a special element (a common group, a group of the theme, or a spike platform with a
// fake side branch), diamonds on some steps, and a fall time that shrinks at doubling milestones.
// Lays five platforms and creates the character when it first starts; one more step per jump.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/ManagerVars.h"
#include "gameplay/PathElement.h"
#include "gameplay/PlatformGroupType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

namespace pellora {

class PlatformSpawner : public Behaviour {
public:
    static constexpr size_t kPlacedPathLimit = 2000;
    static constexpr size_t kRecentMainPathLength = 64;
    // Where the character is created, and how far beside its spike platform a side branch starts.
    static constexpr Vector3 kCharacterSpawn{0, -1.8f, -3};
    static constexpr float kSpikeBranchOffset = 1.65f;
    // Once the camera has climbed this high, the world is moved down by as much (see WorldRecentre):
    // far beyond a person's run, well below where single-precision positions lose the path's steps.
    static constexpr float kRecentreHeight = 8192;

    Vector3 startSpawnPos;
    std::int32_t milestoneCount = 10;
    float fallTime = 2;
    float minFallTime = 1;
    float multiple = 0.9f;
    std::int32_t spawnPlatformCount = 0;
    std::shared_ptr<const ManagerVars> vars;
    Vector3 platformSpawnPosition;
    bool isLeftSpawn = false;
    std::shared_ptr<Sprite> selectPlatformSprite;
    PlatformGroupType groupType = PlatformGroupType::Grass;
    bool spikeSpawnLeft = false;
    Vector3 spikeDirPlatformPos;
    std::int32_t afterSpawnSpikeSpawnCount = 0;
    bool isSpawnSpike = false;
    float recentreHeight = kRecentreHeight;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Read-only views for the report and the autoplay bot.
    float FallTime() const { return fallTime; }
    int MilestoneCount() const { return milestoneCount; }
    int ThemeIndex() const { return themeIndex; }
    // Every element placed since the scene loaded (the first kPlacedPathLimit).
    const std::vector<PathElement>& PlacedPath() const { return placedPath; }
    // The last kRecentMainPathLength main-path elements (no diamonds, no branch), oldest first.
    const std::deque<PathElement>& RecentMainPath() const { return recentMainPath; }
    // How far the world has been moved down so far: positions in reports add it back, so they
    // still tell how far the run climbed.
    double ClimbOffset() const { return climbOffset; }
    // Moves where the path goes on, and the path kept for the bot, down by dy.
    void MoveDown(float dy);

    template <typename D>
    static void Describe(D& d) {
        d.Field("startSpawnPos", &PlatformSpawner::startSpawnPos);
        // Doubled each time the score passes it: from 1 up, and never past what doubling can hold.
        d.Field("milestoneCount", &PlatformSpawner::milestoneCount, WholeNumberRange{1, 1 << 29});
        d.Field("fallTime", &PlatformSpawner::fallTime);
        d.Field("minFallTime", &PlatformSpawner::minFallTime);
        d.Field("multiple", &PlatformSpawner::multiple);
    }

private:
    void DecidePath();
    void UpdateFallTime();
    void RandomPlatformTheme();
    void SpawnPlatform();
    void SpawnNormalPlatform(int ranObstacleDir);
    void SpawnCommonPlatformGroup(int ranObstacleDir);
    void SpawnGrassPlatformGroup(int ranObstacleDir);
    void SpawnWinterPlatformGroup(int ranObstacleDir);
    void SpawnSpikePlatform(int dir);
    void AfterSpawnSpike();

    // Puts a pooled platform at a position, initialises and activates it, and records it.
    void Place(GameObject* go, Vector3 position, int obstacleDir, const char* kind, bool branch);
    void Record(const char* kind, Vector3 position, bool branch);
    static Vector3 StepLeft(Vector3 p, float dx, float dy) { return {p.x - dx, p.y + dy, 0}; }
    static Vector3 StepRight(Vector3 p, float dx, float dy) { return {p.x + dx, p.y + dy, 0}; }

    int themeIndex = -1;
    double climbOffset = 0;
    std::vector<PathElement> placedPath;
    std::deque<PathElement> recentMainPath;
};

}  // namespace pellora
