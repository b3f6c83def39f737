// The SDK manager's start-up, ads and the other static services; the login flow is in SDKMgrLogin.cpp.
#include "services/SDKMgr.h"

#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/locale/Catalog.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ScreenCapture.h"
#include "services/Const.h"
#include "services/ServicesReport.h"
#include "services/UserModel.h"
#include "tools/Dispatcher.h"
#include "tools/EventName.h"
#include "tools/Logw.h"
#include "tools/MessageArgs.h"
#include "ui/LoginScene.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(SDKMgr)

namespace {
constexpr float kBridgeStartDelay = 2.0f;
constexpr float kInterstitialPreloadPeriod = 120.0f;
constexpr float kAnalyticsThrottle = 5.0f;
constexpr const char* kShareImage = "fbShareImage.png";
// The start-up failure's way out: the game's own menu lives in "Main".
constexpr const char* kFallbackScene = "Main";

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Shows the wait indicator with 1 and hides it with 0. The ad requests send 1 and their answer
// handlers send 0, so a new way out of a request must also reach its handler. The parameter lives
// on the stack and is valid only during the Notify call.
void NotifyWait(int show) {
    Dispatcher::Param param(show);
    Dispatcher::Instance().Notify(EventName::UI_ShowOrHideWait, &param);
}

float FrameClock() {
    return static_cast<float>(Time::time());
}
}  // namespace

bool SDKMgr::IsWindows() {
    // Any platform other than Android counts, not just Windows.
    return Application::platform() != RuntimePlatform::Android;
}

// ---- lifecycle ----

void SDKMgr::Awake() {
    // The newest instance to wake takes the pointer over. OnDestroy clears it only if it still
    // points to the object being destroyed, so an older instance cannot wipe out a newer one.
    Instacne = this;
    DontDestroyOnLoad(&gameObject());
    // Looked up once. The manager outlives the login scene, so code that calls Scene() has to
    // handle null.
    termsOfService = Object::FindObjectOfType<LoginScene>();
    Screen::SetSleepTimeout(Screen::NeverSleep);
    Debug::SetLogEnabled(IsWindows());
    lastShowADTime = std::chrono::system_clock::now();
    isFristShowAd = true;
}

void SDKMgr::Start() {
    Debug::Log("Sdk start");
    Dispatcher::Instance().AddObserver(&gameObject(), EventName::UI_NetError,
                                       Dispatcher::Callback(this, &SDKMgr::NetErrorCallBack));
    SetTarget(0.15f);
    createRole = PlayerPrefs::GetBool("CREATEROLE", false);
    // Holds the starting moment for now. OnInitCallBack replaces it with the elapsed time: a start
    // at 1.5 and an answer at 6 leave 4.5.
    if (LoginScene* scene = Scene()) scene->sdkInitTime = FrameClock();
    Debug::Log(std::string("IsWindows = ") + TrueFalse(IsWindows()));
    // On the desktop the SDK is never started: the login button alone leads into the game.
    if (IsWindows()) return;
    CheckLogin();
    StartCoroutine(InitSkd());
    StartCoroutine(LoadInterstital());
}

void SDKMgr::OnDestroy() {
    if (Instacne == this) Instacne = nullptr;
    Dispatcher::Instance().RemoveObserver(&gameObject(), EventName::UI_NetError);
}

void SDKMgr::OnApplicationPause(bool paused) {
    SDKBridge::OnAppPause(paused);
}

void SDKMgr::OnApplicationFocus(bool focused) {
    // The ad answer handlers clear this flag, and regaining focus sets it again.
    if (focused && !canShowInterstitial) canShowInterstitial = true;
}

LoginScene* SDKMgr::Scene() const {
    return termsOfService.Get();
}

void SDKMgr::SetTarget(float value) {
    LoginScene* scene = Scene();
    // Without the scene the method leaves before RecordProgress, so progress is not recorded
    // either.
    if (!scene) return;
    scene->target = value;
    ServicesReport::RecordProgress(value);
}

// ---- start-up ----

Routine SDKMgr::InitSkd() {
    Logw::Log("InitBridge 1");
    co_await WaitForSeconds(kBridgeStartDelay);
    Logw::Log("InitBridge 2");
    // Start-up continues through callbacks: the bridge calls OnSdkReady, which requests InitSdk,
    // whose answer arrives in OnInitCallBack.
    SDKBridge::InitBridge(SDKBridge::SDKLifeDelegate(this, &SDKMgr::OnSdkReady));
}

void SDKMgr::OnSdkReady() {
    Logw::Log("InitSdk");
    SDKBridge::InitSdk(SDKBridge::SDKResultDelegate(this, &SDKMgr::OnInitCallBack));
}

void SDKMgr::OnInitCallBack(bool result) {
    Logw::Log(std::string("OnInitCallBack") + TrueFalse(result));
    if (result) {
        if (LoginScene* scene = Scene()) {
            // The subtraction needs the start moment stored by Start, so it must run before
            // anything else overwrites the field. The login timer begins in the same step, just
            // before the guest login is started.
            scene->sdkInitTime = FrameClock() - scene->sdkInitTime;
            SetTarget(0.3f);
            scene->sdkLoginTime = FrameClock();
        }
        StartGuestLogin();
        return;
    }
    if (noSdk || IsWindows()) {
        // There is no "MainMenu" scene here; the menu it stands for is the main scene's. The login
        // scene is left for it once; anywhere else the player already is in the game.
        Debug::LogWarning("SDK initialisation failed without an SDK; entering the game");
        if (SceneManager::GetActiveScene().name() != kFallbackScene) SceneManager::LoadScene(kFallbackScene);
        return;
    }
    // The answer comes back to this same method, so a failure leads to a new request until one
    // succeeds or noSdk is set. The retry passes mustInitSuccess as false, whereas the first
    // request uses the overload without it.
    SDKBridge::InitSdk(SDKBridge::SDKResultDelegate(this, &SDKMgr::OnInitCallBack), false);
}

Routine SDKMgr::LoadInterstital() {
    for (;;) {
        // The wait comes first, so the first preload is requested about 120 seconds after Start
        // and the next about 120 seconds later.
        co_await WaitForSeconds(kInterstitialPreloadPeriod);
        SDKBridge::LoadInterstital();
    }
}

void SDKMgr::NetErrorCallBack(Object* payload) {
    auto* args = dynamic_cast<MessageArgs*>(payload);
    // dynamic_cast gives null for a null payload as well as for one of another type, so both end
    // here.
    if (!args) throw InvalidCastError("UI_NetError: the payload is not a MessageArgs");
    SDKBridge::ShowToast(args->message);
}

void SDKMgr::SharePicWithFb(SDKBridge::SDKResultDelegate sdkDelegate) {
    if (IsWindows()) return;
    ScreenCapture::CaptureScreenshot(kShareImage);
    const std::string path = Application::persistentDataPath().string() + "/" + kShareImage;
    // The task runs after this method has returned, so the path and the delegate are captured by
    // value.
    SDKBridge::StartDelayed(
        *this, [path, sdkDelegate] { SDKBridge::ShareWithFb(std::nullopt, path, sdkDelegate); }, 0.5f);
}

// ---- analytics and ads ----

void SDKMgr::TrackEvent(const std::string& eventName, const std::string& eventToken) {
    if (noSdk || IsWindows()) return;
    // Observers are told only after the guard above, so events dropped for lack of an SDK do not
    // appear in the diagnostics.
    TrackEventSent.Invoke(eventName, eventToken);
    SDKBridge::TrackEvent(eventName, eventToken);
}

void SDKMgr::TrackEvent(const std::string& eventName) {
    TrackEvent(eventName, "");
}

void SDKMgr::ShowRewardedVideo(const std::string& placementName,
                               SDKBridge::SDKRewardedVideoAdCallbackDelegate sdkDelegate) {
    NotifyWait(1);
    // Taps in quick succession count once for analytics.
    if (FrameClock() - lastClickTime > kAnalyticsThrottle) {
        // A tap that is too early does not move lastClickTime. Taps at 10, 13 and 15.5 seconds are
        // counted at 10 and 15.5, since 5.5 exceeds the limit of 5. The ad itself is requested for
        // each tap.
        TrackEvent(placementName);
        // A placement that has a reward token sends a second event under the same name, this time
        // with the token.
        if (auto token = Const::RewardToken(placementName)) TrackEvent(placementName, *token);
        lastClickTime = FrameClock();
    }
    // Stored before the ad is requested, because without an SDK OnReward runs inside this call.
    // There is one slot, so a new request replaces the callback of one still unanswered.
    OnVideoCallBack = sdkDelegate;
    if (noSdk || IsWindows()) {
        OnReward(placementName, AdCallbackType::Completed, true);
        return;
    }
    SDKBridge::ShowRewardedVideo(placementName,
                                 SDKBridge::SDKRewardedVideoAdCallbackDelegate(&SDKMgr::OnReward));
}

// Handles the answers of the bridge and the immediate one made without an SDK. Started only ends
// the wait, clears the interstitial flag and is passed on.
void SDKMgr::OnReward(NullableString placementName, int callbackType, bool rewarded) {
    NotifyWait(0);
    canShowInterstitial = false;
    if (callbackType == AdCallbackType::Failed) {
        SDKBridge::ShowToast(N_("Video unavailable. Please try again later."));
    } else if (callbackType == AdCallbackType::Completed) {
        // Only a completed video changes the ad history; a failed one leaves the flag and the time
        // as they were.
        isFristShowAd = false;
        lastShowADTime = std::chrono::system_clock::now();
        Logw::Log("SetVideoTime");
        if (rewarded) {
            // The listeners run in this order, close before success, and both before the request's
            // own callback.
            WatchVideoClose.Invoke();
            WatchVideoSuss.Invoke();
        }
    }
    // The callback stays stored after the call, so a Started answer followed by a Completed one
    // reaches it twice.
    if (OnVideoCallBack) OnVideoCallBack(placementName, callbackType, rewarded);
}

void SDKMgr::ShowInterstital(const std::string& placementName,
                             SDKBridge::SDKInterstitalAdCallbackDelegate sdkDelegate) {
    NotifyWait(1);
    OnInterstitalCallBack = sdkDelegate;
    ServicesReport::RecordInterstitialRequest(placementName);
    // Unlike rewarded videos, interstitial requests are tracked without a time limit between them.
    TrackEvent(placementName, "");
    if (noSdk || IsWindows()) {
        OnInterstitalReward(placementName, AdCallbackType::Completed);
        return;
    }
    SDKBridge::ShowInterstital(placementName,
                               SDKBridge::SDKInterstitalAdCallbackDelegate(&SDKMgr::OnInterstitalReward));
}

void SDKMgr::OnInterstitalReward(NullableString placementName, int callbackType) {
    NotifyWait(0);
    canShowInterstitial = false;
    ServicesReport::RecordInterstitialAnswer(callbackType);
    if (callbackType == AdCallbackType::Completed) {
        // The cooldown is set only when the ad was shown, so a failed request does not delay the
        // next one. The immediate Completed answer used without an SDK sets it too.
        UserModel::Instance().SetInterstitialAdTimeSetCD();
        Logw::Log("SetNextAdTimeSetCD");
    }
    if (OnInterstitalCallBack) OnInterstitalCallBack(placementName, callbackType);
}

void SDKMgr::ShowBanner(const std::string&, int position, SDKBridge::SDKBannerAdCallbackDelegate) {
    if (noSdk || IsWindows()) return;
    Logw::Log("CreateBanner : " + std::to_string(position));
}

void SDKMgr::ShowExitDialog() {
    if (noSdk || IsWindows()) return;
    // Goes through CloseGame because the bridge's own ShowExitDialog does nothing.
    SDKBridge::CloseGame();
}

void SDKMgr::ShowPrivacyPolicy() {
    if (noSdk || IsWindows()) return;
    SDKBridge::ShowPrivacyPolicy();
}

void SDKMgr::Vibrate(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                     int repeat) {
    if (noSdk || IsWindows()) return;
    SDKBridge::Vibrate(timings, amplitudes, repeat);
}

// ---- statics ----

void SDKMgr::ResetStatics() {
    // The values below repeat the initialisers in the class, so a changed default has to be
    // changed in both places.
    Instacne = nullptr;
    loginDelegate.Clear();
    loginProcessing = false;
    isLoginInFirstPage = false;
    isCheckingLogined = true;
    checkLoginResult = false;
    hostWait = HostWait::None;
    hostWaitSince = 0;
    loginAbandoned = false;
    checkAbandoned = false;
    canShowInterstitial = false;
    noSdk = false;
    isFristShowAd = true;
    lastShowADTime = std::chrono::system_clock::now();
    // Lies further back than the five-second limit, so a first tap at clock 0 is still counted (0
    // - -6 = 6).
    lastClickTime = -6;
    OnVideoCallBack = {};
    WatchVideoSuss.Clear();
    TrackEventSent.Clear();
    OnInterstitalCallBack = {};
}

}  // namespace pellora
