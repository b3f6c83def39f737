#pragma once
// On the player character: turns taps into hops (left half of the screen up-left, right half
// up-right, aimed one path step from the platform last touched), asks the path for one more step per
// hop, scores each new platform, picks up diamonds, and ends the run once: off the path, into a
// spike or obstacle, or out of view; the game-over panel is announced one second later.
#include <memory>
#include <vector>

#include "core/ManagerVars.h"
#include "gameplay/LayerMaskField.h"
#include "gameplay/TapRecord.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics2d/ContactListener.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace pellora {

class PlayerController : public Behaviour, public ContactListener {
public:
    static constexpr size_t kTapRecordLimit = 2000;
    static constexpr float kHopSideTime = 0.2f;
    static constexpr float kHopRiseTime = 0.15f;
    static constexpr float kHopOvershoot = 0.8f;
    static constexpr float kPlatformRayLength = 1.0f;
    static constexpr float kObstacleRayLength = 0.15f;
    static constexpr float kOutOfViewBelowCamera = -5.0f;
    static constexpr float kGameOverDelay = 1.0f;

    Handle<GameObject> rayDown;
    Handle<GameObject> rayLeft;
    Handle<GameObject> rayRight;
    LayerMaskField platformLayer;
    LayerMaskField obstacleLayer;
    bool isMoveLeft = false;
    bool isJumping = false;
    Vector3 nextPlatformLeft;
    Vector3 nextPlatformRight;
    std::shared_ptr<const ManagerVars> vars;
    Rigidbody2D* my_Body = nullptr;
    SpriteRenderer* spriteRenderer = nullptr;
    bool isMove = false;
    AudioSource* m_AudioSource = nullptr;
    Handle<GameObject> lastHitGo;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(Collider2D& other) override;

    // Read-only views for the report and the autoplay bot.
    bool IsJumping() const { return isJumping; }
    bool IsMove() const { return isMove; }
    Vector3 NextPlatformLeft() const { return nextPlatformLeft; }
    Vector3 NextPlatformRight() const { return nextPlatformRight; }
    Handle<GameObject> LastHitGo() const { return lastHitGo; }
    int Hops() const { return hops; }
    // "none", "fall", "spike" (a spike or an obstacle) or "outOfView".
    const char* Death() const { return death; }
    bool GameOverShown() const { return gameOverShown; }
    const std::vector<TapRecord>& Taps() const { return taps; }
    // The world moved down by dy: the next hop's targets move with it.
    void MoveDown(float dy) {
        nextPlatformLeft.y -= dy;
        nextPlatformRight.y -= dy;
    }

    template <typename D>
    static void Describe(D& d) {
        d.Field("rayDown", &PlayerController::rayDown);
        d.Field("rayLeft", &PlayerController::rayLeft);
        d.Field("rayRight", &PlayerController::rayRight);
        d.Field("platformLayer", &PlayerController::platformLayer);
        d.Field("obstacleLayer", &PlayerController::obstacleLayer);
    }

private:
    // The primary pointer went down this frame, outside the interface.
    bool IsTap() const;
    void Jump();
    bool IsRayPlatform();
    bool IsRayObstacle() const;
    void Die(const char* kind);
    Routine DealyShowGameOverPanel();
    void IsMusicOn(bool value);
    void ChangeSkin(int skinIndex);

    int hops = 0;
    const char* death = "none";
    bool gameOverShown = false;
    std::vector<TapRecord> taps;
};

}  // namespace pellora
