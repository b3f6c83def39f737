/*
 * Init only records its callbacks and raises a waiting flag in one shared state; a later Tick
 * settles the outcome and runs the completion. The engine system below drives Tick, so no
 * completion runs inside Init itself.
 */
#include "platform/social/SocialSdk.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"

namespace pellora {

namespace {
struct SocialState {
    bool initialised = false;
    bool failNext = false;
    bool initWaiting = false;
    int initCalls = 0;
    int activations = 0;
    SocialSdk::InitDelegate onInit;
    SocialSdk::HideDelegate onHide;
};

SocialState& Social() {
    static SocialState state;
    return state;
}

class SocialSdkSystem : public EngineSystem {
public:
    void OnFrameBegin() override { SocialSdk::Tick(); }
};
// Registration happens as a side effect of initialising this constant.
const bool kSocialSdkRegistered =
    Engine::RegisterSystemFactory(3, [] { return std::make_unique<SocialSdkSystem>(); });
}  // namespace

bool SocialSdk::IsInitialized() {
    return Social().initialised;
}

// A second call before the next Tick replaces both callbacks: initCalls rises by 2, but one
// completion runs.
void SocialSdk::Init(InitDelegate onInitComplete, HideDelegate onHideGame) {
    SocialState& s = Social();
    ++s.initCalls;
    s.onInit = std::move(onInitComplete);
    s.onHide = std::move(onHideGame);
    s.initWaiting = true;
}

void SocialSdk::ActivateApp() {
    // The real SDK ignores an activation before it is initialised.
    if (Social().initialised) ++Social().activations;
}

int SocialSdk::initCalls() {
    return Social().initCalls;
}
int SocialSdk::activations() {
    return Social().activations;
}
void SocialSdk::FailInit() {
    Social().failNext = true;
}

void SocialSdk::SimulateVisibility(bool isGameShown) {
    if (Social().onHide) Social().onHide(isGameShown);
}

void SocialSdk::Tick() {
    SocialState& s = Social();
    if (!s.initWaiting) return;
    s.initWaiting = false;
    // A failed attempt leaves an earlier success standing, and the completion runs either way, so
    // it must ask IsInitialized.
    if (!s.failNext) s.initialised = true;
    s.failNext = false;
    // The copy keeps the running callback alive if it calls Init, which overwrites onInit and
    // waits for another Tick.
    if (auto done = s.onInit) {
        if (Engine* e = Engine::TryCurrent())
            e->Guarded("social SDK init", done);
        else
            done();
    }
}

void SocialSdk::Reset() {
    Social() = SocialState{};
}

}  // namespace pellora
