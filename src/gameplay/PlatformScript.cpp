/*
 * Init arms a pooled platform, and Update runs down its fall time and compares its height with the
 * camera's. Both the fall and the height check end in StartHide, whose coroutine deactivates the
 * object after a delay. Nothing advances in Update until the game has started and PlayerIsMove is
 * set, so waiting platforms keep their full time.
 */
#include "gameplay/PlatformScript.h"

#include "core/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace pellora {

void PlatformScript::Awake() {
    my_Body = gameObject().GetComponent<Rigidbody2D>();
    if (!my_Body) throw NullReferenceError("platform '" + gameObject().name() + "' has no Rigidbody2D");
}

void PlatformScript::Init(const std::shared_ptr<Sprite>& sprite, float time, int obstacleDir) {
    // A copy that was never active has not been created yet.
    if (!my_Body) Awake();
    // A reused copy may still be dynamic from its last fall and would drop as soon as it is
    // activated.
    my_Body->SetBodyType(RigidbodyType2D::Static);
    startTimer = true;
    fallTime = time;
    for (const auto& renderer : spriteRenderers) renderer->SetSprite(sprite);
    if (obstacleDir == 0 && obstacle) {
        Transform& t = obstacle->transform();
        const Vector3 p = t.localPosition();
        t.SetLocalPosition({-p.x, p.y, 0});
    }
}

void PlatformScript::Update() {
    const GameManager& game = *GameManager::Instance;
    if (!game.IsGameStarted || !game.PlayerIsMove) return;
    if (startTimer) {
        fallTime -= Time::deltaTime();
        if (fallTime < 0) {
            // Disarms the timer so that the switch to a dynamic body happens once per Init.
            startTimer = false;
            if (my_Body->bodyType() != RigidbodyType2D::Dynamic) {
                my_Body->SetBodyType(RigidbodyType2D::Dynamic);
                StartHide();
            }
        }
    }
    const Camera* camera = Camera::main();
    // With the camera at y 10, a platform at 3.9 is 6.1 below and is hidden even if its timer is
    // still running.
    if (camera && transform().position().y - camera->transform().position().y < kHideBelowCamera)
        StartHide();
}

void PlatformScript::StartHide() {
    if (m_HidePending) return;
    // Set before the coroutine starts, so when the fall and the height check both fire in one
    // Update the second call is turned away.
    m_HidePending = true;
    StartCoroutine(DealyHide());
}

// Going inactive cancels a waiting hide (the engine stops the object's routines), so a platform
// taken from the pool again starts with none.
void PlatformScript::OnDisable() {
    m_HidePending = false;
}

Routine PlatformScript::DealyHide() {
    co_await WaitForSeconds(kHideDelay);
    m_HidePending = false;
    gameObject().SetActive(false);
}

PELLORA_REGISTER_COMPONENT(PlatformScript)

}  // namespace pellora
