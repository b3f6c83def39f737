/*
 * Gives the game one component through which to reach the SDK, passing nearly every call straight
 * on to the static methods of AndroidSDKBridge. It holds no state of its own here; callbacks and
 * results live on the other side. Apart from forwarding, it names its game object on Start and
 * offers a helper that runs an action after a delay.
 */
#include "services/SDKBridge.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "services/AndroidSDKBridge.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(SDKBridge)

void SDKBridge::Start() {
    // The object carries this name only once Start has run, so a lookup by name can miss it before
    // then.
    gameObject().SetName(kObjectName);
}

void SDKBridge::OnAppPause(bool pause) {
    AndroidSDKBridge::OnAppPause(pause);
}
void SDKBridge::InitBridge(SDKLifeDelegate sdkDelegat) {
    AndroidSDKBridge::InitBridge(sdkDelegat);
}
// The bool is ignored; both overloads do the same.
void SDKBridge::InitSdk(SDKResultDelegate sdkDelegate, bool) {
    AndroidSDKBridge::InitSdk(sdkDelegate);
}
void SDKBridge::InitSdk(SDKResultDelegate sdkDelegate) {
    AndroidSDKBridge::InitSdk(sdkDelegate);
}
void SDKBridge::Login(SdkloginResultDelegate sdkDelegate, PlatformDef platformDef) {
    AndroidSDKBridge::Login(sdkDelegate, platformDef);
}
void SDKBridge::OpenMarketDetailPage() {
    AndroidSDKBridge::OpenMarketDetailPage();
}
void SDKBridge::TrackEvent(const std::string& eventName, const std::string& eventToken) {
    AndroidSDKBridge::TrackEvent(eventName, eventToken);
}
void SDKBridge::CloseGame() {
    AndroidSDKBridge::CloseGame();
}
std::optional<BasicInfo> SDKBridge::GetBasicInfo() {
    return AndroidSDKBridge::GetBasicInfo();
}
void SDKBridge::ShowRewardedVideo(const std::string& placementName,
                                  SDKRewardedVideoAdCallbackDelegate sdkDelegate) {
    AndroidSDKBridge::ShowRewardedVideo(placementName, sdkDelegate);
}
void SDKBridge::ShowInterstital(const std::string& placementName,
                                SDKInterstitalAdCallbackDelegate sdkDelegate) {
    AndroidSDKBridge::ShowInterstital(placementName, sdkDelegate);
}
void SDKBridge::LoadInterstital() {
    // True marks the request as coming from the game, so it is dropped when an interstitial has
    // already been reported ready.
    AndroidSDKBridge::LoadInterstital(true);
}
std::string SDKBridge::GetConfig(const std::string& key, const std::string& defaultVal) {
    return AndroidSDKBridge::GetConfig(key, defaultVal);
}
void SDKBridge::ShowPrivacyPolicy() {
    AndroidSDKBridge::ShowPrivacyPolicy();
}
void SDKBridge::ShowToast(const std::string& msg) {
    AndroidSDKBridge::ShowToast(msg);
}
void SDKBridge::Vibrate(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                        int repeat) {
    AndroidSDKBridge::Vibrate(timings, amplitudes, repeat);
}

// The action is taken by value so that it lives in the coroutine across the wait; a reference
// could dangle by then. It must not be empty, since calling an empty std::function throws.
Routine SDKBridge::DelayToInvokeDo(std::function<void()> action, float delaySeconds) {
    co_await WaitForSeconds(delaySeconds);
    action();
}

RoutineHandle SDKBridge::StartDelayed(Behaviour& host, std::function<void()> action, float delaySeconds) {
    // The coroutine is started on the given host, not on this component, and the returned handle
    // refers to that run.
    return host.StartCoroutine(DelayToInvokeDo(std::move(action), delaySeconds));
}

}  // namespace pellora
