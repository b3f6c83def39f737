/*
 * Advances the live tweens once per frame and ends them through Complete, which a completing kill
 * also uses. Stopping a tween only marks it done; entries are erased outside the pass, and new
 * ones wait in m_Added until it ends. Callbacks can therefore add, complete or kill tweens while
 * the loop runs.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace pellora {

namespace {
const bool kTweenSystemRegistered =
    Engine::RegisterSystemFactory(20, [] { return std::make_unique<TweenSystem>(); });

bool OwnerGone(const TweenEntry& e) {
    return e.hasOwner && e.owner.IsEmpty();
}
}  // namespace

TweenSystem& TweenSystem::Current() {
    auto* system = Engine::Current().GetSystem<TweenSystem>();
    if (!system) throw NullReferenceError("the engine has no tweens");
    return *system;
}

std::shared_ptr<TweenEntry> TweenSystem::Add(std::shared_ptr<TweenEntry> entry) {
    (m_Running ? m_Added : m_Tweens).push_back(entry);
    return entry;
}

void TweenSystem::Complete(TweenEntry& e) {
    if (e.done) return;
    // Set before apply and the callback run, so a call from either that completes or kills this
    // same tween returns at once.
    e.done = true;
    if (OwnerGone(e)) return;
    Engine& engine = Engine::Current();
    engine.Guarded("Tween", [&] { e.apply(1); });
    if (e.onComplete) {
        auto callback = std::move(e.onComplete);
        engine.Guarded("Tween.OnComplete", [&] { callback(); });
    }
}

void TweenSystem::OnAfterRoutines(float deltaTime) {
    Engine& engine = Engine::Current();
    m_Running = true;
    // By index: a callback may complete or kill other tweens, never remove them from this list.
    for (size_t i = 0; i < m_Tweens.size(); ++i) {
        std::shared_ptr<TweenEntry> e = m_Tweens[i];
        if (e->done) continue;
        if (OwnerGone(*e)) {
            e->done = true;
            continue;
        }
        e->elapsed += deltaTime;
        // Tested before the division, so a duration of 0 completes on its first pass instead of
        // dividing by zero. With a duration of 0.3, an elapsed time of 0.32 completes too: apply
        // gets 1, not 1.07.
        if (e->elapsed >= e->duration) {
            Complete(*e);
            continue;
        }
        float eased = EaseValue(e->ease, e->elapsed / e->duration);
        engine.Guarded("Tween", [&] { e->apply(eased); });
    }
    m_Running = false;
    std::erase_if(m_Tweens, [](const auto& e) { return e->done; });
    for (auto& e : m_Added) m_Tweens.push_back(std::move(e));
    m_Added.clear();
}

int TweenSystem::KillOwner(const Object* owner, bool complete) {
    int n = 0;
    for (auto* list : {&m_Tweens, &m_Added})
        for (size_t i = 0; i < list->size(); ++i) {
            auto e = (*list)[i];
            if (e->done || !e->hasOwner || e->owner.ObjectPtr() != owner) continue;
            ++n;
            if (complete)
                Complete(*e);
            else
                e->done = true;
        }
    // During the pass the entries keep their places, since the loop there goes by index; the pass
    // erases them when it ends.
    if (!m_Running)
        for (auto* list : {&m_Tweens, &m_Added}) std::erase_if(*list, [](const auto& e) { return e->done; });
    return n;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (auto* list : {&m_Tweens, &m_Added})
        for (const auto& e : *list) n += !e->done && !OwnerGone(*e);
    return n;
}

int TweenSystem::ActiveOn(const Object* owner) const {
    int n = 0;
    for (auto* list : {&m_Tweens, &m_Added})
        for (const auto& e : *list) n += !e->done && e->hasOwner && e->owner.ObjectPtr() == owner;
    return n;
}

}  // namespace pellora
