/*
 * Forwards the game's requests to the Android host activity through jo, and starts the
 * ad-mediation and social SDKs. InitBridge has to run first, because it fetches the activity that
 * the host calls use. Queries return the host's value directly, while requests with a later answer
 * store their delegate in a static field and then call the host. Start-up results pass through
 * tempInitStatus, which InitSdk sets and ReportInitResult hands over once. Structured arguments
 * travel as JSON text.
 */
#include "services/AndroidSDKBridge.h"

#include <nlohmann/json.hpp>

#include "platform/android/PlayerClass.h"
#include "platform/android/ToastClass.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/social/SocialSdk.h"
#include "services/HostMessageReader.h"
#include "services/ServiceSettings.h"

namespace pellora {

// Uses jo when logging is on, so isEnableLog may be set only once InitBridge has run. The host
// calls below trace their name before calling, so the trace is sent even if the call itself fails.
void AndroidSDKBridge::VelaLog(const std::string& msg) {
    if (isEnableLog) jo.Call("velaLog", msg);
}

// ---- start-up ----

void AndroidSDKBridge::InitBridge(SDKLifeDelegate sdkDelegate) {
    onSdkReadyDelegate = sdkDelegate;
    jc.emplace(PlayerClass::kName);
    jo = jc->GetStatic<AndroidJavaObject>("currentActivity");
    // Runs before InitBridge returns, but after jo is set, so the delegate can already make host
    // calls.
    onSdkReadyDelegate();
}

void AndroidSDKBridge::InitSdk(SDKResultDelegate sdkDelegate) {
    initResultDelegate = sdkDelegate;
    // Status 0 means a success is already waiting to be reported: the set-up is skipped and only
    // the report is made. With 1 or 2 the set-up runs and ends at 0, so the delegate receives
    // true.
    if (tempInitStatus != 0) {
        // Attached before Init, so that events raised during initialisation already find their
        // handlers.
        AddAdMediationHandlers();
        auto& agent = AdMediationAgent::Instance();
        Debug::Log(std::string("vela-script: ") + AdMediationAgent::kIntegrationCheckName);
        agent.ValidateIntegration();
        agent.Init(ServiceSettings::AdAppKey());
        LoadInterstital(false);
        // Activation needs an initialised SDK. If it is not ready yet, OnFacebookInitComplete
        // activates it once Init calls back.
        if (SocialSdk::IsInitialized())
            SocialSdk::ActivateApp();
        else
            SocialSdk::Init(&AndroidSDKBridge::OnFacebookInitComplete, &AndroidSDKBridge::OnFacebookHideVela);
        tempInitStatus = 0;
    }
    ReportInitResult();
}

// Without a delegate the status stays as it is, so a result that arrives early waits for InitSdk
// to supply one. After delivery it returns to 2 and the same result is not reported again. The
// delegate itself is kept.
void AndroidSDKBridge::ReportInitResult() {
    if (!initResultDelegate) return;
    initResultDelegate(tempInitStatus == 0);
    tempInitStatus = 2;
}

// Init can also call back after failing, hence the second check. A failure is only logged; it does
// not change tempInitStatus or the result given to InitSdk's caller.
void AndroidSDKBridge::OnFacebookInitComplete() {
    Debug::Log("OnFacebookInitComplete");
    if (SocialSdk::IsInitialized())
        SocialSdk::ActivateApp();
    else
        Debug::Log("Failed to Initialize the Facebook SDK");
}

void AndroidSDKBridge::OnFacebookHideVela(bool) {
    Debug::Log("OnFacebookHideVela");
}

// ---- login and device ----

void AndroidSDKBridge::Login(SdkloginResultDelegate sdkDelegate, PlatformDef) {
    loginResultDelegate = sdkDelegate;
    loginResultDelegate(true, loginUserId, loginUserToken, std::nullopt);
}

void AndroidSDKBridge::CloseGame() {
    Application::Quit();
}

void AndroidSDKBridge::ShowToast(const std::string& msg) {
    // Looks the activity up itself instead of using jo, so a toast does not depend on InitBridge.
    AndroidJavaClass player(PlayerClass::kName);
    AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    AndroidJavaClass toastClass(ToastClass::kName);
    // The runnable holds its own copies: it runs on the user-interface thread.
    activity.Call("runOnUiThread", JavaRunnable{[activity, toastClass, msg] {
                      int length = toastClass.GetStatic<int>("LENGTH_LONG");
                      AndroidJavaObject toast =
                          toastClass.CallStatic<AndroidJavaObject>("makeText", activity, msg, length);
                      toast.Call("show");
                  }});
}

std::string AndroidSDKBridge::GetBasicInfoJson() {
    return "";
}

// Blank text gives nullopt, while text that is not JSON throws FormatError, so callers have two
// cases to handle.
std::optional<BasicInfo> AndroidSDKBridge::GetBasicInfo() {
    std::string json = GetBasicInfoJson();
    if (HostMessageReader::IsBlank(json)) return std::nullopt;
    // The last argument turns parse exceptions off: bad input comes back as a discarded value,
    // which the next line turns into FormatError.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded()) throw FormatError("BasicInfo: not JSON");
    return BasicInfo::FromJson(j);
}

// The key is ignored, so the caller's default is the result for any key.
std::string AndroidSDKBridge::GetConfig(const std::string&, const std::string& defaultVal) {
    return defaultVal;
}
void AndroidSDKBridge::OpenMarketDetailPage() {}
void AndroidSDKBridge::TrackEvent(const std::string&, const std::string&) {}
void AndroidSDKBridge::SetUserProperty(const std::map<std::string, std::string>&) {}
void AndroidSDKBridge::ShowPrivacyPolicy() {}
void AndroidSDKBridge::Vibrate(const std::vector<std::int64_t>&, const std::vector<int>&, int) {}

// ---- host calls ----

std::string AndroidSDKBridge::ShareJson(const NullableString& shareUrl, const NullableString& imgPath) {
    // A missing string is sent as JSON null, not left out, so the host finds all three keys: a url
    // "u" without an image gives {"sharePlatform":"FB","shareUrl":"u","imgPath":null}.
    auto text = [](const NullableString& s) {
        return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
    };
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["sharePlatform"] = "FB";
    j["shareUrl"] = text(shareUrl);
    j["imgPath"] = text(imgPath);
    // dump throws if a string is not valid UTF-8.
    return j.dump();
}

std::string AndroidSDKBridge::TrackingJson(const std::string& eventId,
                                           const std::map<std::string, std::string>& properties) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["eventId"] = eventId;
    // Starts as an object so that an empty map is sent as {} and not as null. Values stay strings:
    // event "buy" with n = "1" gives {"eventId":"buy","properties":{"n":"1"}}.
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [k, v] : properties) props[k] = v;
    j["properties"] = std::move(props);
    return j.dump();
}

void AndroidSDKBridge::Logout(SDKResultDelegate sdkDelegate) {
    VelaLog("Logout");
    // Stored before the host is called, so that even an immediate answer finds it. There is one
    // slot per kind of request: a second call before the answer replaces the first caller's
    // delegate. Sharing, the exit dialog, the offerwall and banners work the same way.
    logoutResultDelegate = sdkDelegate;
    jo.Call("logout");
}

void AndroidSDKBridge::ShareWithFb(const NullableString& shareUrl, const NullableString& imgPath,
                                   SDKResultDelegate sdkDelegate) {
    VelaLog("ShareWithFb");
    fbShareResultDelegate = sdkDelegate;
    jo.Call("share", ShareJson(shareUrl, imgPath));
}

void AndroidSDKBridge::RateUs() {
    VelaLog("RateUs");
    jo.Call("rateUs");
}

int AndroidSDKBridge::GetFlavors() {
    VelaLog("GetFlavors");
    return jo.Call<int>("getFlavors");
}

std::string AndroidSDKBridge::GetSdkEnvironment() {
    VelaLog("GetSdkEnvironment");
    return jo.Call<std::string>("getSdkEnvironment");
}

void AndroidSDKBridge::OnCreateRoleSuc(const GameRoleInfo& gameRoleInfo) {
    VelaLog("OnCreateRoleSuc");
    // The host method takes the role as a single JSON string; the failure calls pass code and
    // message as two plain strings.
    jo.Call("onCreateRoleSuc", gameRoleInfo.ToJson().dump());
}

void AndroidSDKBridge::OnCreateRoleFail(const std::string& eCode, const std::string& msg) {
    VelaLog("OnCreateRoleFail");
    jo.Call("onCreateRoleFail", eCode, msg);
}

void AndroidSDKBridge::OnLoginServerSuc(const GameRoleInfo& gameRoleInfo) {
    VelaLog("OnLoginServerSuc");
    jo.Call("onLoginServerSuc", gameRoleInfo.ToJson().dump());
}

void AndroidSDKBridge::OnLoginServerFail(const std::string& eCode, const std::string& msg) {
    VelaLog("OnLoginServerFail");
    jo.Call("onLoginServerFail", eCode, msg);
}

void AndroidSDKBridge::UpdateRoleInfo(const GameRoleInfo& gameRoleInfo) {
    VelaLog("UpdateRoleInfo");
    jo.Call("updateRoleInfo", gameRoleInfo.ToJson().dump());
}

void AndroidSDKBridge::SensorsTrack(const std::string& eventId,
                                    const std::map<std::string, std::string>& properties) {
    VelaLog("SensorsTrack");
    jo.Call("sensorsTrack", TrackingJson(eventId, properties));
}

void AndroidSDKBridge::ShowExitDialog(SDKResultDelegate sdkDelegate) {
    VelaLog("ShowExitDialog");
    exitResultDelegate = sdkDelegate;
    jo.Call("showExitDialog");
}

bool AndroidSDKBridge::IsMobileContected() {
    VelaLog("IsMobileContected");
    // The host method is found by this exact string at run time, so a new spelling here must be
    // matched in the host. The compiler cannot notice a mismatch.
    return jo.Call<bool>("isMobileContected");
}

bool AndroidSDKBridge::IsNetworkContected() {
    VelaLog("IsNetworkContected");
    return jo.Call<bool>("isNetworkConnected");
}

bool AndroidSDKBridge::IsAppInstalled(const std::string& packageName) {
    VelaLog("IsAppInstalled");
    return jo.Call<bool>("isAppInstalled", packageName);
}

void AndroidSDKBridge::ShowOfferwall(const std::string& placementName,
                                     SDKOfferwallAdCallbackDelegate sdkDelegate) {
    VelaLog("ShowOfferwall");
    offerwallAdCallbackDelegate = sdkDelegate;
    jo.Call("showOfferwall", placementName);
}

void AndroidSDKBridge::CreateBanner(const std::string& placementName, int position,
                                    SDKBannerAdCallbackDelegate sdkDelegate) {
    VelaLog("CreateBanner");
    bannerAdCallbackDelegate = sdkDelegate;
    // These are the values of Android's Gravity.TOP and Gravity.BOTTOM. Position 0 selects the top
    // and any other number, such as 1 or -1, the bottom.
    constexpr int kGravityTop = 48, kGravityBottom = 80;
    jo.Call("createBanner", placementName, position == 0 ? kGravityTop : kGravityBottom);
}

void AndroidSDKBridge::DestroyBanner() {
    VelaLog("DestroyBanner");
    jo.Call("destroyBanner");
}

void AndroidSDKBridge::Mailto(const std::string& mailAdress, const std::string& subject,
                              const std::string& content) {
    VelaLog("Mailto");
    jo.Call("mailto", mailAdress, subject, content);
}

void AndroidSDKBridge::ShowWebDialog(const std::string& url, const std::string& errorPage) {
    VelaLog("url:" + url + " errorPage:" + errorPage);
    jo.Call("showWebDialog", url, errorPage);
}

void AndroidSDKBridge::ShowTermsOfService() {
    VelaLog("ShowTermsOfService");
    jo.Call("showTermsOfService");
}

// This call and the next send no trace, even with logging on.
void AndroidSDKBridge::CancelVibrate() {
    jo.Call("cancelVibrate");
}

int AndroidSDKBridge::GetNotchHeight() {
    return jo.Call<int>("getNotchHeight");
}

// ---- test support ----

void AndroidSDKBridge::ResetState() {
    onSdkReadyDelegate = {};
    initResultDelegate = {};
    logoutResultDelegate = {};
    fbShareResultDelegate = {};
    kkShareResultDelegate = {};
    exitResultDelegate = {};
    loginResultDelegate = {};
    rewardeVideoAdCallbackDelegate = {};
    interstitalAdCallbackDelegate = {};
    bannerAdCallbackDelegate = {};
    offerwallAdCallbackDelegate = {};
    onCutoutChangeDelegate = {};
    tempInitStatus = 2;
    jc.reset();
    // Leaves no activity behind, so InitBridge has to run again before the next host call.
    jo = AndroidJavaObject();
    isEnableLog = false;
    loginUserId.reset();
    loginUserToken.reset();
    lastCutouts.reset();
    _interstitialAdLoaded = false;
}

}  // namespace pellora
