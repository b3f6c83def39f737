#pragma once
// The ad-mediation SDK stand-in: one agent object with the operations and events of the real SDK.
//
// Loading policy: after Init, an interstitial load makes one interstitial ready 1 s (real time)
// later; a load while one is ready or loading changes nothing. A rewarded video is always
// available once the SDK is initialised. Before Init nothing is available and loads fail.
// A shown ad sends its events in the real order, on the main thread, from the next frame on:
//   interstitial:   opened, show succeeded ... closed
//   rewarded video: opened, started ... ended, rewarded, closed
// "..." is the time the ad is on screen: until its close button is pressed, or at most 2 s (real
// time) in a headless run. While on screen the ad holds the input capture: the game and the
// interface see no input. A show that fails (nothing ready, another ad on screen, or a failure set
// with FailNextShow) sends only its show-failed event.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Delegate.h"
#include "platform/engine/TimedQueue.h"

namespace pellora {

struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

struct AdError {
    int code = 0;
    std::string description;
};

enum class AdKind { None, Interstitial, RewardedVideo };

class AdMediationAgent {
public:
    static constexpr const char* kIntegrationCheckName = "validateIntegration";
    static constexpr double kInterstitialLoadSeconds = 1.0;
    static constexpr double kHeadlessShowSeconds = 2.0;
    static constexpr int kNoAdsCode = 509;
    static constexpr int kNotInitialisedCode = 508;
    static constexpr int kAlreadyShowingCode = 1036;

    static AdMediationAgent& Instance();

    void Init(const std::string& appKey);
    bool initialised() const { return m_Initialised; }
    const std::string& appKey() const { return m_AppKey; }
    // Writes the integration report to the debug log.
    void ValidateIntegration();

    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo();
    bool IsInterstitialReady() const;
    void ShowInterstitial();
    void LoadInterstitial();
    void OnApplicationPause(bool paused);
    bool paused() const { return m_Paused; }

    // Events (subscribed with +=, i.e. Add; each subscription runs once per event).
    DelegateChain<void()> onRewardedVideoAdOpenedEvent;
    DelegateChain<void()> onRewardedVideoAdClosedEvent;
    DelegateChain<void(bool)> onRewardedVideoAvailabilityChangedEvent;
    DelegateChain<void()> onRewardedVideoAdStartedEvent;
    DelegateChain<void()> onRewardedVideoAdEndedEvent;
    DelegateChain<void(AdPlacement)> onRewardedVideoAdRewardedEvent;
    DelegateChain<void(AdError)> onRewardedVideoAdShowFailedEvent;
    DelegateChain<void(AdPlacement)> onRewardedVideoAdClickedEvent;
    DelegateChain<void()> onInterstitialAdReadyEvent;
    DelegateChain<void(AdError)> onInterstitialAdLoadFailedEvent;
    DelegateChain<void()> onInterstitialAdShowSucceededEvent;
    DelegateChain<void(AdError)> onInterstitialAdShowFailedEvent;
    DelegateChain<void()> onInterstitialAdClickedEvent;
    DelegateChain<void()> onInterstitialAdOpenedEvent;
    DelegateChain<void()> onInterstitialAdClosedEvent;

    // ---- the stand-in's own controls ----
    // The next show of that kind fails with this error.
    void FailNextShow(AdKind kind, AdError error);
    // The ad on screen, if any (the overlay draws it).
    AdKind showing() const { return m_Showing; }
    // The close button of the ad on screen.
    void CloseShowingAd();
    // Clicks on the ad on screen (sends its clicked event).
    void ClickShowingAd();
    int interstitialLoadRequests() const { return m_LoadRequests; }
    // Every event sent so far, by name ("InterstitialAdOpened"), in order (for run reports).
    const std::vector<std::string>& eventLog() const { return m_EventLog; }
    // Main thread, each frame: runs the events that are due at real time `now`.
    void Tick(double now);
    // Back to a fresh, uninitialised SDK without subscribers (tests).
    void Reset();
    // Forgets the events still waiting (a new engine starts its clock again).
    void DropPending();

private:
    AdMediationAgent() = default;
    // name: the event sent (for the event log), null for an inner step.
    void At(double delay, const char* name, std::function<void()> event);
    void FinishShow();
    // Without a visible window nobody presses the close button: the shown ad closes by itself.
    void CloseWhenUnseen();

    bool m_Initialised = false;
    bool m_Paused = false;
    std::string m_AppKey;
    bool m_InterstitialReady = false;
    bool m_InterstitialLoading = false;
    int m_LoadRequests = 0;
    AdKind m_Showing = AdKind::None;
    std::uint64_t m_ShowId = 0;
    std::optional<AdError> m_FailInterstitial;
    std::optional<AdError> m_FailRewarded;
    struct Timed {
        const char* name;
        std::function<void()> event;
    };
    TimedQueue<Timed> m_Timed;
    std::vector<std::string> m_EventLog;
    double m_Now = 0;
};

}  // namespace pellora
