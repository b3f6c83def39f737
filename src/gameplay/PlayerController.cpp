#include "gameplay/PlayerController.h"

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameManager.h"
#include "gameplay/ObjectPool.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/EventSystem.h"

namespace pellora {

void PlayerController::Awake() {
    EventCenter::AddListener(EventDefine::IsMusicOn, CallBack<bool>(this, &PlayerController::IsMusicOn));
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<int>(this, &PlayerController::ChangeSkin));
    vars = ManagerVars::GetManagerVars();
    if (!vars) throw NullReferenceError("the configuration asset \"ManagerVarsContainer\" is missing");
    spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
    my_Body = gameObject().GetComponent<Rigidbody2D>();
    m_AudioSource = gameObject().GetComponent<AudioSource>();
    if (!spriteRenderer || !my_Body || !m_AudioSource)
        throw NullReferenceError("the character needs a SpriteRenderer, a Rigidbody2D and an AudioSource");
}

void PlayerController::OnDestroy() {
    // Names the same object and method pairs as Awake; a listener left behind would still point at
    // this controller after its end.
    EventCenter::RemoveListener(EventDefine::ChangeSkin, CallBack<int>(this, &PlayerController::ChangeSkin));
    EventCenter::RemoveListener(EventDefine::IsMusicOn, CallBack<bool>(this, &PlayerController::IsMusicOn));
}

void PlayerController::Start() {
    // ChangeSkin dereferences vars and spriteRenderer, so it can run only once Awake has filled
    // both.
    ChangeSkin(GameManager::Instance->GetCurrentSelectedSkin());
}

bool PlayerController::IsTap() const {
    // Whether the press went down over the interface, not whether the pointer is over it now: the
    // button that took a quick click may have hidden itself before this runs.
    return Input::GetMouseButtonDown(0) && EventSystem::PressBeganOutsideInterface();
}

void PlayerController::Update() {
    GameManager& game = *GameManager::Instance;
    if (!game.IsGameStarted || game.IsGameOver || game.IsPause) return;

    // The platform under the feet when the run starts is the one hops count from. The ground ray
    // below looks only while the character falls: a run started from the menu, the character long
    // at rest, would find that platform only if some frame caught it settling, and with long frames
    // (a slow phone) the first hop's ray would see only the next platform and its point be lost.
    if (!lastHitGo) IsRayPlatform();

    // The interface holds off only the tap: the death tests below run every frame, also while the
    // pointer rests on a button, or a falling platform would carry the run out of view for good.
    if (IsTap() && !isJumping && !(nextPlatformLeft == Vector3::Zero())) {
        if (!isMove) {
            EventCenter::Broadcast(EventDefine::PlayerMove);
            isMove = true;
        }
        m_AudioSource->PlayOneShot(vars->jumpClip);
        EventCenter::Broadcast(EventDefine::DecidePath);
        isJumping = true;
        const int half = Screen::width() / 2;
        isMoveLeft = Input::mousePosition().x <= static_cast<float>(half);
        ++hops;
        if (taps.size() < kTapRecordLimit) taps.push_back({Time::unscaledTime(), isMoveLeft});
        Jump();
    }

    if (my_Body->velocity().y < 0 && !IsRayPlatform() && !game.IsGameOver) {
        m_AudioSource->PlayOneShot(vars->fallClip);
        spriteRenderer->SetSortingLayerName("Default");
        if (auto* box = gameObject().GetComponent<BoxCollider2D>()) box->SetEnabled(false);
        Die("fall");
    }

    if (isJumping && IsRayObstacle() && !game.IsGameOver) {
        m_AudioSource->PlayOneShot(vars->hitClip);
        GameObject* effect = ObjectPool::Instance->GetDeathEffect();
        effect->SetActive(true);
        effect->transform().SetPosition(transform().position());
        spriteRenderer->SetEnabled(false);
        Die("spike");
    }

    const Camera* camera = Camera::main();
    if (camera && transform().position().y - camera->transform().position().y < kOutOfViewBelowCamera &&
        !game.IsGameOver) {
        m_AudioSource->PlayOneShot(vars->fallClip);
        Die("outOfView");
    }
}

// Keeps the pointer, not a copy, so kind must outlive the controller; the callers pass string
// literals.
void PlayerController::Die(const char* kind) {
    GameManager::Instance->IsGameOver = true;
    death = kind;
    StartCoroutine(DealyShowGameOverPanel());
}

// The rise ends before the sideways move and above the target. For a target at (0.5, 3), y reaches
// 3.8 after 0.15 s and x reaches 0.5 after 0.2 s; the last 0.8 down is left to the body.
void PlayerController::Jump() {
    if (!isJumping) return;
    Transform& t = transform();
    if (isMoveLeft) {
        t.SetLocalScale({-1, 1, 1});
        Tween::MoveX(t, nextPlatformLeft.x, kHopSideTime);
        Tween::MoveY(t, nextPlatformLeft.y + kHopOvershoot, kHopRiseTime);
    } else {
        Tween::MoveX(t, nextPlatformRight.x, kHopSideTime);
        Tween::MoveY(t, nextPlatformRight.y + kHopOvershoot, kHopRiseTime);
        t.SetLocalScale({1, 1, 1});
    }
}

bool PlayerController::IsRayPlatform() {
    const Vector2 origin = rayDown->transform().position().xy();
    RaycastHit2D hit = Physics2D::Raycast(origin, Vector2::Down(), kPlatformRayLength, platformLayer.value);
    if (!hit || !hit.collider->CompareTag("Platform")) return false;
    GameObject* found = &hit.collider->gameObject();
    // Scores a change of platform, not every frame on it. For hits A, A, B the first A is only
    // remembered, the second changes nothing, and B broadcasts AddScore once.
    if (lastHitGo.Get() != found) {
        if (lastHitGo) EventCenter::Broadcast(EventDefine::AddScore);
        lastHitGo = found;
    }
    return true;
}

bool PlayerController::IsRayObstacle() const {
    RaycastHit2D left = Physics2D::Raycast(rayLeft->transform().position().xy(), {-1, 0}, kObstacleRayLength,
                                           obstacleLayer.value);
    RaycastHit2D right = Physics2D::Raycast(rayRight->transform().position().xy(), {1, 0}, kObstacleRayLength,
                                            obstacleLayer.value);
    if (left && left.collider->CompareTag("Obstacle")) return true;
    return right && right.collider->CompareTag("Obstacle");
}

void PlayerController::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Platform")) return;
    isJumping = false;
    const Vector3 p = other.gameObject().transform().position();
    // With a platform at (1, 2) and steps of 0.5 and 0.6, the targets are (0.5, 2.6) and (1.5,
    // 2.6).
    nextPlatformLeft = {p.x - vars->nextXPos, p.y + vars->nextYPos, 0};
    nextPlatformRight = {p.x + vars->nextXPos, p.y + vars->nextYPos, 0};
}

void PlayerController::OnCollisionEnter2D(Collider2D& other) {
    if (!other.CompareTag("Pickup")) return;
    m_AudioSource->PlayOneShot(vars->diamondClip);
    EventCenter::Broadcast(EventDefine::AddDiamond);
    other.gameObject().SetActive(false);
}

Routine PlayerController::DealyShowGameOverPanel() {
    co_await WaitForSeconds(kGameOverDelay);
    // Set before the broadcast, so listeners that ask GameOverShown already get true.
    gameOverShown = true;
    EventCenter::Broadcast(EventDefine::ShowGameOverPanel);
}

void PlayerController::IsMusicOn(bool value) {
    m_AudioSource->SetMute(!value);
}

void PlayerController::ChangeSkin(int skinIndex) {
    // A negative index becomes a huge size_t, so at() rejects it like one past the end.
    spriteRenderer->SetSprite(vars->characterSkinSpriteList.at(static_cast<size_t>(skinIndex)));
}

PELLORA_REGISTER_COMPONENT(PlayerController)

}  // namespace pellora
