// The ad-mediation adapter: shows on request, keeps interstitials coming, and turns the SDK's
// events into calls of the two stored ad callbacks.
#include "platform/engine/Debug.h"
#include "services/AndroidSDKBridge.h"

namespace pellora {

namespace {
// Gives capitalised words for the log; std::to_string on a bool would print 1 or 0.
const char* TrueFalseText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

// The delegate hears back in one of two ways. With a video available, the outcome comes through
// the started, rewarded and show-failed handlers below; without one, Failed is reported before
// this method returns, so a caller must be ready for its delegate to run inside the call.
void AndroidSDKBridge::ShowRewardedVideo(const std::string& placementName,
                                         SDKRewardedVideoAdCallbackDelegate sdkDelegate) {
    VelaLog("ShowRewardedVideo");
    // Stored before the agent is asked to show, because the event handlers reach the delegate only
    // through this field. A new request replaces the delegate of the one before.
    rewardeVideoAdCallbackDelegate = sdkDelegate;
    auto& agent = AdMediationAgent::Instance();
    if (agent.IsRewardedVideoAvailable()) {
        // The agent is not given placementName, and the event handlers report std::nullopt in its
        // place. Only the failure below carries the name.
        agent.ShowRewardedVideo();
        return;
    }
    if (rewardeVideoAdCallbackDelegate)
        rewardeVideoAdCallbackDelegate(placementName, AdCallbackType::Failed, false);
    Debug::Log("vela-script: the ad SDK has no rewarded video available");
}

void AndroidSDKBridge::ShowInterstital(const std::string& placementName,
                                       SDKInterstitalAdCallbackDelegate sdkDelegate) {
    VelaLog("ShowInterstital");
    interstitalAdCallbackDelegate = sdkDelegate;
    auto& agent = AdMediationAgent::Instance();
    if (agent.IsInterstitialReady()) {
        agent.ShowInterstitial();
        return;
    }
    Debug::Log("vela-script: the ad SDK has no interstitial ready");
    // The delegate runs before the reload is requested. That load serves a later request: when the
    // ad arrives, InterstitialAdReadyEvent only notes it and shows nothing.
    if (interstitalAdCallbackDelegate) interstitalAdCallbackDelegate(placementName, AdCallbackType::Failed);
    LoadInterstital(false);
}

void AndroidSDKBridge::LoadInterstital(bool fromOutside) {
    // Only outside calls are turned away once an ad has been reported ready. The adapter's own
    // reloads pass false and go to the agent whatever the flag says.
    if (_interstitialAdLoaded && fromOutside) return;
    AdMediationAgent::Instance().LoadInterstitial();
}

void AndroidSDKBridge::OnAppPause(bool pause) {
    Debug::Log(std::string("vela-script: OnApplicationPause = ") + TrueFalseText(pause));
    AdMediationAgent::Instance().OnApplicationPause(pause);
}

// Connects the agent's events to the handlers below, which have to be in place before a show can
// report its outcome through them. They are static functions, so no object has to be kept alive
// for the agent.
void AndroidSDKBridge::AddAdMediationHandlers() {
    auto& a = AdMediationAgent::Instance();
    a.onRewardedVideoAdOpenedEvent.Add(&RewardedVideoAdOpenedEvent);
    a.onRewardedVideoAdClosedEvent.Add(&RewardedVideoAdClosedEvent);
    a.onRewardedVideoAvailabilityChangedEvent.Add(&RewardedVideoAvailabilityChangedEvent);
    a.onRewardedVideoAdStartedEvent.Add(&RewardedVideoAdStartedEvent);
    a.onRewardedVideoAdEndedEvent.Add(&RewardedVideoAdEndedEvent);
    a.onRewardedVideoAdRewardedEvent.Add(&RewardedVideoAdRewardedEvent);
    a.onRewardedVideoAdShowFailedEvent.Add(&RewardedVideoAdShowFailedEvent);
    a.onRewardedVideoAdClickedEvent.Add(&RewardedVideoAdClickedEvent);
    a.onInterstitialAdReadyEvent.Add(&InterstitialAdReadyEvent);
    a.onInterstitialAdLoadFailedEvent.Add(&InterstitialAdLoadFailedEvent);
    a.onInterstitialAdShowSucceededEvent.Add(&InterstitialAdShowSucceededEvent);
    a.onInterstitialAdShowFailedEvent.Add(&InterstitialAdShowFailedEvent);
    a.onInterstitialAdClickedEvent.Add(&InterstitialAdClickedEvent);
    a.onInterstitialAdOpenedEvent.Add(&InterstitialAdOpenedEvent);
    a.onInterstitialAdClosedEvent.Add(&InterstitialAdClosedEvent);
}

void AndroidSDKBridge::RewardedVideoAdOpenedEvent() {
    Debug::Log("vela-script: I got RewardedVideoAdOpenedEvent");
}

void AndroidSDKBridge::RewardedVideoAdClosedEvent() {
    Debug::Log("vela-script: I got RewardedVideoAdClosedEvent");
}

void AndroidSDKBridge::RewardedVideoAvailabilityChangedEvent(bool available) {
    Debug::Log(std::string("vela-script: I got RewardedVideoAvailabilityChangedEvent, value = ") +
               TrueFalseText(available));
}

void AndroidSDKBridge::RewardedVideoAdStartedEvent() {
    Debug::Log("vela-script: I got RewardedVideoAdStartedEvent");
    // Started is not the final word: the same delegate can be called again with Completed or
    // Failed, so it stays stored.
    if (rewardeVideoAdCallbackDelegate)
        rewardeVideoAdCallbackDelegate(std::nullopt, AdCallbackType::Started, false);
}

// Reaching the end of the video does not count as earning the reward; in this adapter only
// RewardedVideoAdRewardedEvent reports Completed.
void AndroidSDKBridge::RewardedVideoAdEndedEvent() {
    Debug::Log("vela-script: I got RewardedVideoAdEndedEvent");
}

void AndroidSDKBridge::RewardedVideoAdRewardedEvent(AdPlacement placement) {
    Debug::Log("vela-script: I got RewardedVideoAdRewardedEvent, amount = " +
               std::to_string(placement.rewardAmount) + " name = " + placement.rewardName);
    // The one call in this adapter that passes true for the reward. The amount and name go to the
    // log only, so the delegate must know for itself what to grant.
    if (rewardeVideoAdCallbackDelegate)
        rewardeVideoAdCallbackDelegate(std::nullopt, AdCallbackType::Completed, true);
}

void AndroidSDKBridge::RewardedVideoAdShowFailedEvent(AdError error) {
    Debug::Log("vela-script: I got RewardedVideoAdShowFailedEvent, code :  " + std::to_string(error.code) +
               ", description : " + error.description);
    if (rewardeVideoAdCallbackDelegate)
        rewardeVideoAdCallbackDelegate(std::nullopt, AdCallbackType::Failed, false);
}

void AndroidSDKBridge::RewardedVideoAdClickedEvent(AdPlacement placement) {
    Debug::Log("vela-script: I got RewardedVideoAdClickedEvent, name = " + placement.rewardName);
}

void AndroidSDKBridge::InterstitialAdReadyEvent() {
    _interstitialAdLoaded = true;
    Debug::Log("vela-script: I got InterstitialAdReadyEvent");
}

// Asks for no new load, so a lasting failure does not become a loop of requests. The next load
// comes with a request that finds nothing ready, a failed show, a close or a call to
// LoadInterstital.
void AndroidSDKBridge::InterstitialAdLoadFailedEvent(AdError error) {
    Debug::Log("vela-script: I got InterstitialAdLoadFailedEvent, code: " + std::to_string(error.code) +
               ", description : " + error.description);
}

void AndroidSDKBridge::InterstitialAdShowSucceededEvent() {
    Debug::Log("vela-script: I got InterstitialAdShowSucceededEvent");
    // For an interstitial, Completed means that it was shown, not that the player has closed it.
    if (interstitalAdCallbackDelegate) interstitalAdCallbackDelegate(std::nullopt, AdCallbackType::Completed);
}

void AndroidSDKBridge::InterstitialAdShowFailedEvent(AdError error) {
    Debug::Log("vela-script: I got InterstitialAdShowFailedEvent, code :  " + std::to_string(error.code) +
               ", description : " + error.description);
    if (interstitalAdCallbackDelegate) interstitalAdCallbackDelegate(std::nullopt, AdCallbackType::Failed);
    LoadInterstital(false);
}

void AndroidSDKBridge::InterstitialAdClickedEvent() {
    Debug::Log("vela-script: I got InterstitialAdClickedEvent");
}

void AndroidSDKBridge::InterstitialAdOpenedEvent() {
    Debug::Log("vela-script: I got InterstitialAdOpenedEvent");
}

void AndroidSDKBridge::InterstitialAdClosedEvent() {
    Debug::Log("vela-script: I got InterstitialAdClosedEvent");
    // The delegate is not told about the close; the event only serves to fetch the next ad.
    LoadInterstital(false);
}

}  // namespace pellora
