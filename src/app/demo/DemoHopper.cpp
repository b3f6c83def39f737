/*
 * Update counts down to the next hop and Hop chains the tweens. m_Hopping links them: it is set at
 * take-off and cleared by the last tween's callback, so hops never overlap.
 */
#include "app/demo/DemoHopper.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

namespace pellora::demo {

void DemoHopper::Start() {
    m_Wait = interval;
}

void DemoHopper::Update() {
    // Returning before the countdown freezes the wait during a hop, and fewer than two steps leave
    // nowhere to go.
    if (m_Hopping || steps.size() < 2) return;
    m_Wait -= Time::deltaTime();
    if (Input::GetMouseButtonDown(0) || m_Wait <= 0) Hop();
}

void DemoHopper::Hop() {
    m_Wait = interval;
    // With 3 steps, index 2 leads to (2 + 1) % 3 = 0, the jump back.
    int next = (m_At + 1) % static_cast<int>(steps.size());
    if (next == 0) {  // back to the start without a hop
        m_At = 0;
        Vector3 p = steps[0]->transform().position();
        transform().SetPosition({p.x, p.y + standHeight, transform().position().z});
        return;
    }
    Vector3 target = steps[next]->transform().position();
    bool left = target.x < transform().position().x;
    transform().SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
    m_Hopping = true;
    ++hops;
    // Sideways motion takes 0.2 s, rise and drop 0.15 + 0.15 = 0.3 s, so x arrives before the
    // landing.
    Tween::MoveX(transform(), target.x, 0.2f);
    Tween::MoveY(transform(), target.y + 0.8f, 0.15f).OnComplete([this, target, next] {
        Tween::MoveY(transform(), target.y + standHeight, 0.15f)
            .SetEase(Ease::InQuad)
            .OnComplete([this, next] {
                m_At = next;
                m_Hopping = false;
            });
    });
    Debug::Log("demo: hop " + std::to_string(hops) + (left ? " left" : " right"));
}

PELLORA_REGISTER_COMPONENT_AS(DemoHopper, "DemoHopper")

}  // namespace pellora::demo
