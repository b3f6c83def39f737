#pragma once
// The one door from the game to the platform services. Its operations are static: a fixed set is
// forwarded to AndroidSDKBridge, every other one answers here with a fixed value. It is also the
// behaviour of the scene object the host addresses: at its first start it renames its object to
// "sdkBridge". Its message receivers take the host's messages and do nothing with them (the
// Android handlers are not reached from here).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "services/BasicInfo.h"
#include "services/GameRoleInfo.h"
#include "services/PlatformDef.h"
#include "services/SDKDelegates.h"

namespace pellora {

class SDKBridge : public Behaviour {
public:
    static constexpr const char* kObjectName = "sdkBridge";

    using SDKLifeDelegate = pellora::SDKLifeDelegate;
    using SDKResultDelegate = pellora::SDKResultDelegate;
    using SdkloginResultDelegate = pellora::SdkloginResultDelegate;
    using SDKRewardedVideoAdCallbackDelegate = pellora::SDKRewardedVideoAdCallbackDelegate;
    using SDKInterstitalAdCallbackDelegate = pellora::SDKInterstitalAdCallbackDelegate;
    using SDKBannerAdCallbackDelegate = pellora::SDKBannerAdCallbackDelegate;
    using SDKOfferwallAdCallbackDelegate = pellora::SDKOfferwallAdCallbackDelegate;
    using OnCutoutChangeDelegate = pellora::OnCutoutChangeDelegate;

    void Start() override;

    // ---- message receivers (called by the host by name) ----
    void SdkInitCallBack(const std::string& statusCode) {}
    void LoginCallBack(const std::string& json) {}
    void LogoutCallBack(const std::string& statusCode) {}
    void ShareCallBack(const std::string& json) {}
    void AdCallBack(const std::string& json) {}
    void OnExitCallBack(const std::string& statusCode) {}
    void SdkLife(const std::string& lifeName) {}
    void OnCutoutChange(const std::string& json) {}
    void CaptureScreenShots(const std::string& fileName) {}

    template <typename D>
    static void Describe(D& d) {
        d.Message("SdkInitCallBack", &SDKBridge::SdkInitCallBack);
        d.Message("LoginCallBack", &SDKBridge::LoginCallBack);
        d.Message("LogoutCallBack", &SDKBridge::LogoutCallBack);
        d.Message("ShareCallBack", &SDKBridge::ShareCallBack);
        d.Message("AdCallBack", &SDKBridge::AdCallBack);
        d.Message("OnExitCallBack", &SDKBridge::OnExitCallBack);
        d.Message("SdkLife", &SDKBridge::SdkLife);
        d.Message("OnCutoutChange", &SDKBridge::OnCutoutChange);
        d.Message("CaptureScreenShots", &SDKBridge::CaptureScreenShots);
    }

    // ---- forwarded ----
    static void OnAppPause(bool pause);
    static void InitBridge(SDKLifeDelegate sdkDelegat);
    static void InitSdk(SDKResultDelegate sdkDelegate, bool mustInitSuccess);
    static void InitSdk(SDKResultDelegate sdkDelegate);
    static void Login(SdkloginResultDelegate sdkDelegate, PlatformDef platformDef);
    static void OpenMarketDetailPage();
    static void TrackEvent(const std::string& eventName, const std::string& eventToken);
    static void CloseGame();
    static std::optional<BasicInfo> GetBasicInfo();
    static void ShowRewardedVideo(const std::string& placementName,
                                  SDKRewardedVideoAdCallbackDelegate sdkDelegate);
    static void ShowInterstital(const std::string& placementName,
                                SDKInterstitalAdCallbackDelegate sdkDelegate);
    static void LoadInterstital();
    static std::string GetConfig(const std::string& key, const std::string& defaultVal);
    static void ShowPrivacyPolicy();
    static void ShowToast(const std::string& msg);
    static void Vibrate(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                        int repeat);

    // ---- answered here ----
    static void Logout(SDKResultDelegate sdkDelegate) {}
    static void ShareWithFb(const NullableString& shareUrl, const NullableString& imgPath,
                            SDKResultDelegate sdkDelegate) {}
    static void RateUs() {}
    static int GetFlavors() { return -1; }
    static std::string GetSdkEnvironment() { return ""; }
    static void OnCreateRoleSuc(const GameRoleInfo& gameRoleInfo) {}
    static void OnLoginServerSuc(const GameRoleInfo& gameRoleInfo) {}
    static void UpdateRoleInfo(const GameRoleInfo& gameRoleInfo) {}
    static void OnCreateRoleFail(const std::string& eCode, const std::string& msg) {}
    static void OnLoginServerFail(const std::string& eCode, const std::string& msg) {}
    static void SetUserProperty(const std::map<std::string, std::string>& userProperties) {}
    static void SensorsTrack(const std::string& eventId,
                             const std::map<std::string, std::string>& properties) {}
    static void ShowExitDialog(SDKResultDelegate sdkDelegate) {}
    static void VelaLog(const std::string& msg) {}
    static bool IsMobileContected() { return false; }
    static bool IsNetworkContected() { return true; }
    static bool IsAppInstalled(const std::string& packageName) { return true; }
    static std::string GetBasicInfoJson() { return ""; }
    static void ShowOfferwall(const std::string& placementName, SDKOfferwallAdCallbackDelegate sdkDelegate) {}
    static void CreateBanner(const std::string& placementName, int position,
                             SDKBannerAdCallbackDelegate sdkDelegate) {}
    static void DestroyBanner() {}
    static void Mailto(const std::string& mailAdress, const std::string& subject,
                       const std::string& content) {}
    static void ShowWebDialog(const std::string& url, const std::string& errorPage) {}
    static void ShowTermsOfService() {}
    static void CancelVibrate() {}
    static int GetNotchHeight() { return 0; }
    static void SetOnCutoutChangeDelegate(OnCutoutChangeDelegate onCutoutChangeDelegate) {}

    // ---- delayed tasks ----
    // A task that waits delaySeconds of scaled game time, then calls action once. Building it runs nothing.
    static Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds);
    // Builds the task and starts it as a timed routine of host (it stops with the host).
    static RoutineHandle StartDelayed(Behaviour& host, std::function<void()> action, float delaySeconds);
};

}  // namespace pellora
