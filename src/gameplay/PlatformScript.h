#pragma once
// On the root of every platform and platform group: takes the theme sprite, puts the group's obstacle
// on one side, and falls once its fall time has run out (static body turns dynamic), switching
// itself off a second later, which returns it to the pool. One far below the camera goes the same way.
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace pellora {

class PlatformScript : public Behaviour {
public:
    // How far below the camera a platform is switched off, and how long after.
    static constexpr float kHideBelowCamera = -6.0f;
    static constexpr float kHideDelay = 1.0f;

    std::vector<Handle<SpriteRenderer>> spriteRenderers;
    Handle<GameObject> obstacle;
    bool startTimer = false;
    float fallTime = 0;
    Rigidbody2D* my_Body = nullptr;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // obstacleDir 0 mirrors the obstacle's local x; 1 leaves it where it is.
    void Init(const std::shared_ptr<Sprite>& sprite, float fallTime, int obstacleDir);

    template <typename D>
    static void Describe(D& d) {
        d.Field("spriteRenderers", &PlatformScript::spriteRenderers);
        d.Field("obstacle", &PlatformScript::obstacle);
    }

private:
    Routine DealyHide();
    // Starts the delayed hide unless one is already waiting: all of them wait the same second, so
    // the first one started is the one that switches the platform off, and a platform below the
    // camera would otherwise start a new one every frame until then.
    void StartHide();

    bool m_HidePending = false;  // cleared when the hide has run or the platform went inactive
};

}  // namespace pellora
