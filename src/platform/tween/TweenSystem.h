#pragma once
// Runs the tweens after the frame's routines, on the frame's scaled delta time.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace pellora {

struct TweenEntry {
    Handle<Object> owner;
    bool hasOwner = false;
    std::function<void(float progress)> apply;  // eased progress 0..1; 1 writes the end value exactly
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    bool done = false;
};

class TweenSystem : public EngineSystem {
public:
    static TweenSystem& Current();

    void OnAfterRoutines(float deltaTime) override;

    std::shared_ptr<TweenEntry> Add(std::shared_ptr<TweenEntry> entry);
    // Finishes a tween at once (end value and callback), as Kill(true) does.
    void Complete(TweenEntry& entry);
    int KillOwner(const Object* owner, bool complete);
    int activeCount() const;
    // Running tweens whose owner is this object.
    int ActiveOn(const Object* owner) const;

private:
    std::vector<std::shared_ptr<TweenEntry>> m_Tweens;
    std::vector<std::shared_ptr<TweenEntry>> m_Added;  // made while the tweens were running
    bool m_Running = false;
};

}  // namespace pellora
