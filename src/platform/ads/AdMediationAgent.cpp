/*
 * Simulates an ad SDK: load and show calls change the state at once, while their events are queued
 * by At and delivered by a later Tick. The frame system calls Tick, so subscribers run at the
 * start of a frame and not inside the call that caused the event. m_Showing allows one ad at a
 * time, and an accepted show holds the input capture until FinishShow, DropPending or Reset
 * releases it.
 */
#include "platform/ads/AdMediationAgent.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Time.h"
#include "platform/input/InputCapture.h"
#include "platform/render/Window.h"

namespace pellora {

namespace {
// Runs the SDK's due events at the start of each frame, on the main thread.
class AdMediationSystem : public EngineSystem {
public:
    // The agent is a static object and can outlive an engine, so a new system clears queued events
    // and any show begun before it.
    AdMediationSystem() { AdMediationAgent::Instance().DropPending(); }
    void OnFrameBegin() override { AdMediationAgent::Instance().Tick(Time::realtimeSinceStartup()); }
};
const bool kAdMediationRegistered =
    Engine::RegisterSystemFactory(2, [] { return std::make_unique<AdMediationSystem>(); });

// Only a visible window has someone to press the close button.
bool ClosesItself() {
    return !Window::isOpen() || Window::headless();
}
}  // namespace

AdMediationAgent& AdMediationAgent::Instance() {
    static AdMediationAgent agent;
    return agent;
}

void AdMediationAgent::Init(const std::string& appKey) {
    m_AppKey = appKey;
    if (m_Initialised) return;
    m_Initialised = true;
    // Queued, not called here, so a subscriber added before the next Tick still hears it. A second
    // Init changes only the key.
    At(0, "RewardedVideoAvailabilityChanged",
       [this] { onRewardedVideoAvailabilityChangedEvent.Invoke(true); });
}

void AdMediationAgent::ValidateIntegration() {
    Debug::Log(std::string("ad mediation: integration ") +
               (m_Initialised ? "initialised" : "not initialised") + ", app key " +
               (m_AppKey.empty() ? "missing" : "set"));
}

bool AdMediationAgent::IsRewardedVideoAvailable() const {
    return m_Initialised && m_Showing == AdKind::None;
}

bool AdMediationAgent::IsInterstitialReady() const {
    return m_InterstitialReady && m_Showing == AdKind::None;
}

void AdMediationAgent::LoadInterstitial() {
    ++m_LoadRequests;
    if (!m_Initialised) {
        At(0, "InterstitialAdLoadFailed", [this] {
            onInterstitialAdLoadFailedEvent.Invoke({kNotInitialisedCode, "SDK not initialised"});
        });
        return;
    }
    // A repeated request sends no event of its own, though m_LoadRequests has counted it.
    if (m_InterstitialReady || m_InterstitialLoading) return;
    m_InterstitialLoading = true;
    At(kInterstitialLoadSeconds, "InterstitialAdReady", [this] {
        m_InterstitialLoading = false;
        m_InterstitialReady = true;
        onInterstitialAdReadyEvent.Invoke();
    });
}

void AdMediationAgent::ShowInterstitial() {
    // A failure set by FailNextShow is used up here and wins over the other reasons. A refused
    // show leaves a loaded interstitial ready for the next try.
    std::optional<AdError> error = std::exchange(m_FailInterstitial, std::nullopt);
    if (!error && m_Showing != AdKind::None) error = AdError{kAlreadyShowingCode, "An ad is already showing"};
    if (!error && !m_InterstitialReady) error = AdError{kNoAdsCode, "No ads to show"};
    if (error) {
        At(0, "InterstitialAdShowFailed", [this, e = *error] { onInterstitialAdShowFailedEvent.Invoke(e); });
        return;
    }
    m_InterstitialReady = false;
    m_Showing = AdKind::Interstitial;
    InputCapture::Acquire(this);  // a full-screen ad takes all input while it is shown
    ++m_ShowId;
    At(0, "InterstitialAdOpened", [this] { onInterstitialAdOpenedEvent.Invoke(); });
    At(0, "InterstitialAdShowSucceeded", [this] { onInterstitialAdShowSucceededEvent.Invoke(); });
    CloseWhenUnseen();
}

void AdMediationAgent::ShowRewardedVideo() {
    std::optional<AdError> error = std::exchange(m_FailRewarded, std::nullopt);
    if (!error && !m_Initialised) error = AdError{kNotInitialisedCode, "SDK not initialised"};
    if (!error && m_Showing != AdKind::None) error = AdError{kAlreadyShowingCode, "An ad is already showing"};
    if (error) {
        At(0, "RewardedVideoAdShowFailed",
           [this, e = *error] { onRewardedVideoAdShowFailedEvent.Invoke(e); });
        return;
    }
    m_Showing = AdKind::RewardedVideo;
    InputCapture::Acquire(this);  // a full-screen ad takes all input while it is shown
    ++m_ShowId;
    At(0, "RewardedVideoAdOpened", [this] { onRewardedVideoAdOpenedEvent.Invoke(); });
    At(0, "RewardedVideoAdStarted", [this] { onRewardedVideoAdStartedEvent.Invoke(); });
    CloseWhenUnseen();
}

void AdMediationAgent::CloseWhenUnseen() {
    if (!ClosesItself()) return;
    At(kHeadlessShowSeconds, nullptr, [this, id = m_ShowId] {
        // Both tests are needed. If show 3 was closed early and show 4 is open, the id keeps this
        // timer from closing 4. If nothing was opened since, the id still matches and only
        // m_Showing tells that the ad is gone.
        if (m_ShowId == id && m_Showing != AdKind::None) FinishShow();
    });
}

void AdMediationAgent::CloseShowingAd() {
    if (m_Showing != AdKind::None) FinishShow();
}

void AdMediationAgent::ClickShowingAd() {
    if (m_Showing == AdKind::Interstitial)
        At(0, "InterstitialAdClicked", [this] { onInterstitialAdClickedEvent.Invoke(); });
    if (m_Showing == AdKind::RewardedVideo)
        At(0, "RewardedVideoAdClicked", [this] {
            onRewardedVideoAdClickedEvent.Invoke({"DefaultRewardedVideo", "Virtual Item", 1});
        });
}

void AdMediationAgent::FinishShow() {
    // Cleared before the events go out, so a subscriber can start the next ad from its callback.
    // The reward below is queued however early the video is closed.
    AdKind kind = std::exchange(m_Showing, AdKind::None);
    InputCapture::Release(this);
    if (kind == AdKind::RewardedVideo) {
        At(0, "RewardedVideoAdEnded", [this] { onRewardedVideoAdEndedEvent.Invoke(); });
        At(0, "RewardedVideoAdRewarded", [this] {
            onRewardedVideoAdRewardedEvent.Invoke({"DefaultRewardedVideo", "Virtual Item", 1});
        });
        At(0, "RewardedVideoAdClosed", [this] { onRewardedVideoAdClosedEvent.Invoke(); });
    } else if (kind == AdKind::Interstitial) {
        At(0, "InterstitialAdClosed", [this] { onInterstitialAdClosedEvent.Invoke(); });
    }
}

void AdMediationAgent::OnApplicationPause(bool paused) {
    m_Paused = paused;
}

void AdMediationAgent::FailNextShow(AdKind kind, AdError error) {
    if (kind == AdKind::Interstitial) m_FailInterstitial = error;
    if (kind == AdKind::RewardedVideo) m_FailRewarded = error;
}

void AdMediationAgent::At(double delay, const char* name, std::function<void()> event) {
    Engine* engine = Engine::TryCurrent();
    // Without an engine the clock is the time of the last Tick, so delays follow the times its
    // caller passes in.
    double now = engine ? Time::realtimeSinceStartup() : m_Now;
    m_Timed.Push(now + delay, {name, std::move(event)});
}

void AdMediationAgent::Tick(double now) {
    m_Now = now;
    std::vector<Timed> due = m_Timed.TakeDue(now);
    // An event's subscribers may call the SDK again; what they start waits for the next frame.
    Engine* engine = Engine::TryCurrent();
    for (auto& t : due) {
        // Logged before it runs, so an event whose subscriber throws is in the log too. The timed
        // close has no name and stays out.
        if (t.name) m_EventLog.emplace_back(t.name);
        if (engine)
            engine->Guarded("ad event", t.event);
        else
            t.event();
    }
}

void AdMediationAgent::DropPending() {
    m_Timed.Clear();
    // The event that would clear this flag has just been dropped; left set, it would make
    // LoadInterstitial return early from then on. An interstitial already loaded stays ready.
    m_InterstitialLoading = false;
    m_Showing = AdKind::None;
    InputCapture::Release(this);
}

void AdMediationAgent::Reset() {
    // Released first, because the assignment below only restores the agent's own members.
    // Assigning in place keeps references from Instance() valid.
    InputCapture::Release(this);
    *this = AdMediationAgent();
}

}  // namespace pellora
