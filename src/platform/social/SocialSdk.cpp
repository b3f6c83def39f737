#include "platform/social/SocialSdk.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"

namespace pellora {

namespace {
struct State {
    bool initialised = false;
    bool failNext = false;
    bool initWaiting = false;
    int initCalls = 0;
    int activations = 0;
    SocialSdk::InitDelegate onInit;
    SocialSdk::HideDelegate onHide;
};

State& S() {
    static State state;
    return state;
}

class SocialSdkSystem : public EngineSystem {
public:
    void OnFrameBegin() override { SocialSdk::Tick(); }
};
const bool kRegistered = Engine::RegisterSystemFactory(3, [] { return std::make_unique<SocialSdkSystem>(); });
}  // namespace

bool SocialSdk::IsInitialized() {
    return S().initialised;
}

void SocialSdk::Init(InitDelegate onInitComplete, HideDelegate onHideGame) {
    State& s = S();
    ++s.initCalls;
    s.onInit = std::move(onInitComplete);
    s.onHide = std::move(onHideGame);
    s.initWaiting = true;
}

void SocialSdk::ActivateApp() {
    // The real SDK ignores an activation before it is initialised.
    if (S().initialised) ++S().activations;
}

int SocialSdk::initCalls() {
    return S().initCalls;
}
int SocialSdk::activations() {
    return S().activations;
}
void SocialSdk::FailInit() {
    S().failNext = true;
}

void SocialSdk::SimulateVisibility(bool isGameShown) {
    if (S().onHide) S().onHide(isGameShown);
}

void SocialSdk::Tick() {
    State& s = S();
    if (!s.initWaiting) return;
    s.initWaiting = false;
    if (!s.failNext) s.initialised = true;
    s.failNext = false;
    if (auto done = s.onInit) {
        if (Engine* e = Engine::TryCurrent())
            e->Guarded("social SDK init", done);
        else
            done();
    }
}

void SocialSdk::Reset() {
    S() = State{};
}

}  // namespace pellora
