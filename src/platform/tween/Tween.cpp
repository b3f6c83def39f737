/*
 * Builds tween entries and hands them to TweenSystem, which owns and advances them. Each factory
 * reads its start value at once and captures it in an apply function that turns progress into a
 * written value; Make adds the owner and the duration. The returned Tweener holds a weak
 * reference, so its calls do nothing once the system has let the entry go.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace pellora {

namespace {
// The system checks the owner before it calls apply. The transform tweens capture a bare reference
// and rely on that check, so they must pass the object that holds the transform. A null owner
// leaves hasOwner false, and the tween then runs until it ends or is killed.
Tweener Make(const Object* owner, std::function<void(float)> apply, float duration) {
    auto e = std::make_shared<TweenEntry>();
    if (owner) {
        e->owner = Handle<Object>(const_cast<Object*>(owner));
        e->hasOwner = true;
    }
    e->apply = std::move(apply);
    e->duration = duration;
    return Tweener(TweenSystem::Current().Add(std::move(e)));
}

float Lerp(float a, float b, float k) {
    // Returns b itself at the end, because the sum can miss it by rounding: from 100000000 to 1 it
    // would give 0.
    return k >= 1 ? b : a + (b - a) * k;
}
Vector3 Lerp(Vector3 a, Vector3 b, float k) {
    return k >= 1 ? b : Vector3{Lerp(a.x, b.x, k), Lerp(a.y, b.y, k), Lerp(a.z, b.z, k)};
}

// One axis (0 x, 1 y) of the world or local position.
Tweener Axis(Transform& t, int axis, bool world, float to, float duration) {
    Vector3 p = world ? t.position() : t.localPosition();
    float from = axis == 0 ? p.x : p.y;
    return Make(
        &t.gameObject(),
        [&t, axis, world, from, to](float k) {
            // Read afresh at each step, so that a tween on the other axis running at the same time
            // is not overwritten.
            Vector3 now = world ? t.position() : t.localPosition();
            (axis == 0 ? now.x : now.y) = Lerp(from, to, k);
            world ? t.SetPosition(now) : t.SetLocalPosition(now);
        },
        duration);
}
}  // namespace

Tweener& Tweener::OnComplete(std::function<void()> callback) {
    // Replaces an earlier callback. On a finished tween the callback is dropped, not called late.
    if (auto e = m_Entry.lock(); e && !e->done) e->onComplete = std::move(callback);
    return *this;
}

Tweener& Tweener::SetEase(Ease ease) {
    if (auto e = m_Entry.lock()) e->ease = ease;
    return *this;
}

void Tweener::Kill(bool complete) {
    auto e = m_Entry.lock();
    if (!e || e->done) return;
    if (complete)
        TweenSystem::Current().Complete(*e);
    else
        e->done = true;
}

bool Tweener::IsActive() const {
    auto e = m_Entry.lock();
    // A tween whose owner is gone counts as inactive even before the next pass marks it done.
    return e && !e->done && !(e->hasOwner && e->owner.IsEmpty());
}

Tweener Tween::MoveX(Transform& t, float to, float duration) {
    return Axis(t, 0, true, to, duration);
}
Tweener Tween::MoveY(Transform& t, float to, float duration) {
    return Axis(t, 1, true, to, duration);
}
Tweener Tween::LocalMoveX(Transform& t, float to, float duration) {
    return Axis(t, 0, false, to, duration);
}
Tweener Tween::LocalMoveY(Transform& t, float to, float duration) {
    return Axis(t, 1, false, to, duration);
}

Tweener Tween::Move(Transform& t, Vector3 to, float duration) {
    Vector3 from = t.position();
    return Make(
        &t.gameObject(), [&t, from, to](float k) { t.SetPosition(Lerp(from, to, k)); }, duration);
}

Tweener Tween::LocalMove(Transform& t, Vector3 to, float duration) {
    Vector3 from = t.localPosition();
    return Make(
        &t.gameObject(), [&t, from, to](float k) { t.SetLocalPosition(Lerp(from, to, k)); }, duration);
}

Tweener Tween::Scale(Transform& t, Vector3 to, float duration) {
    Vector3 from = t.localScale();
    return Make(
        &t.gameObject(), [&t, from, to](float k) { t.SetLocalScale(Lerp(from, to, k)); }, duration);
}

Tweener Tween::To(const Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration) {
    // The getter is called just this once and is not kept by the entry.
    float from = get();
    return Make(
        owner, [set = std::move(set), from, to](float k) { set(Lerp(from, to, k)); }, duration);
}

int Tween::Kill(const Object& owner, bool complete) {
    return TweenSystem::Current().KillOwner(&owner, complete);
}
int Tween::Kill(const Transform& t, bool complete) {
    return Kill(t.gameObject(), complete);
}
int Tween::ActiveCount() {
    return TweenSystem::Current().activeCount();
}
int Tween::ActiveCount(const Object& owner) {
    return TweenSystem::Current().ActiveOn(&owner);
}

}  // namespace pellora
