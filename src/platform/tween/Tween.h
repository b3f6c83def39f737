#pragma once
// Tweens: a value moves from where it is to a target over a duration, on scaled game time (time
// scale 0 freezes them), with an easing (out-quad unless set) and an optional completion callback.
//
//   Tween::MoveX(player.transform(), 1.5f, 0.2f);
//   Tween::MoveY(player.transform(), 2.3f, 0.15f).OnComplete([&] { landed = true; });
//   Tween::Scale(dialog.transform(), Vector3::One(), 0.3f);
//   Tween::Fade(image, [&] { return image.color().a; }, [&](float a) { image.SetAlpha(a); }, 0.3f, 0.3f);
//
// The start value is taken when the tween is made. Tweens on one target run side by side: a new
// one never stops an earlier one (an x and a y tween each touch only their own axis). A tween ends
// exactly on its target and then calls back once. A tween made during a frame's updates or
// routines advances in that frame already; one made later (late updates, a completion callback)
// from the next frame. A tween whose target object is destroyed is dropped silently, without its
// callback. Tweens on inactive objects go on, as they would on the platform.
#include <functional>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"

namespace pellora {

class Object;
class Transform;
struct TweenEntry;

// Names a running tween, to chain settings on it or stop it. Outlives the tween harmlessly.
class Tweener {
public:
    Tweener() = default;
    explicit Tweener(std::weak_ptr<TweenEntry> entry) : m_Entry(std::move(entry)) {}

    Tweener& OnComplete(std::function<void()> callback);
    Tweener& SetEase(Ease ease);
    // Stops the tween where it is; with complete, jumps to the end value and calls back.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::weak_ptr<TweenEntry> m_Entry;
};

class Tween {
public:
    // World position (the other axes stay as they are at each step).
    static Tweener MoveX(Transform& transform, float to, float duration);
    static Tweener MoveY(Transform& transform, float to, float duration);
    static Tweener Move(Transform& transform, Vector3 to, float duration);
    // Local position.
    static Tweener LocalMoveX(Transform& transform, float to, float duration);
    static Tweener LocalMoveY(Transform& transform, float to, float duration);
    static Tweener LocalMove(Transform& transform, Vector3 to, float duration);
    static Tweener Scale(Transform& transform, Vector3 to, float duration);

    // Any float of an object (a widget's x, a colour's opacity): read once at the start, written
    // each step. The owner decides when the tween is dropped (its destruction); may be null.
    static Tweener To(const Object* owner, std::function<float()> get, std::function<void(float)> set,
                      float to, float duration);
    // An opacity: the same as To, named for what it does.
    static Tweener Fade(const Object* owner, std::function<float()> getAlpha,
                        std::function<void(float)> setAlpha, float to, float duration) {
        return To(owner, std::move(getAlpha), std::move(setAlpha), to, duration);
    }

    // Stops every tween on the object (or on the transform's object); returns how many.
    static int Kill(const Object& owner, bool complete = false);
    static int Kill(const Transform& transform, bool complete = false);
    static int ActiveCount();
    // Running tweens on the object (on any of its transform's values).
    static int ActiveCount(const Object& owner);
};

}  // namespace pellora
