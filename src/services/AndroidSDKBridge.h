#pragma once
// The Android implementation behind the SDKBridge facade: a static class that calls the host
// activity's methods, drives the ad-mediation and social SDKs, and interprets the messages the host
// sends back. Its parts: outbound calls (AndroidSDKBridge.cpp), inbound handlers
// (AndroidSDKBridgeCallbacks.cpp), the ad-mediation adapter (AndroidSDKBridgeAds.cpp).
// Everything runs on the main thread; only the toast's runnable runs on the user-interface thread,
// and it touches none of this state.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdMediationAgent.h"
#include "platform/android/AndroidJavaObject.h"
#include "services/BasicInfo.h"
#include "services/GameRoleInfo.h"
#include "services/PlatformDef.h"
#include "services/SDKDelegates.h"

namespace pellora {

class AndroidSDKBridge {
public:
    AndroidSDKBridge() = delete;

    // ---- state (process-wide; nothing resets it in a run) ----
    static inline SDKLifeDelegate onSdkReadyDelegate;
    static inline SDKResultDelegate initResultDelegate;
    static inline SDKResultDelegate logoutResultDelegate;
    static inline SDKResultDelegate fbShareResultDelegate;
    static inline SDKResultDelegate kkShareResultDelegate;
    static inline SDKResultDelegate exitResultDelegate;
    static inline SdkloginResultDelegate loginResultDelegate;
    static inline SDKRewardedVideoAdCallbackDelegate rewardeVideoAdCallbackDelegate;
    static inline SDKInterstitalAdCallbackDelegate interstitalAdCallbackDelegate;
    static inline SDKBannerAdCallbackDelegate bannerAdCallbackDelegate;
    static inline SDKOfferwallAdCallbackDelegate offerwallAdCallbackDelegate;
    static inline OnCutoutChangeDelegate onCutoutChangeDelegate;
    // 2: no result waiting; 0: initialised or the host reported success; 1: the host reported failure.
    static inline int tempInitStatus = 2;
    static inline std::optional<AndroidJavaClass> jc;
    static inline AndroidJavaObject jo;
    static inline bool isEnableLog = false;
    static inline NullableString loginUserId;
    static inline NullableString loginUserToken;
    static inline std::optional<std::vector<int>> lastCutouts;
    static inline bool _interstitialAdLoaded = false;

    // Sends a trace text to the host's log, only while isEnableLog is true.
    static void VelaLog(const std::string& msg);

    // ---- start-up, login, device ----
    static void InitBridge(SDKLifeDelegate sdkDelegate);
    static void InitSdk(SDKResultDelegate sdkDelegate);
    static void Login(SdkloginResultDelegate sdkDelegate, PlatformDef platformDef);
    static void CloseGame();
    static void ShowToast(const std::string& msg);
    static std::string GetBasicInfoJson();
    static std::optional<BasicInfo> GetBasicInfo();
    static std::string GetConfig(const std::string& key, const std::string& defaultVal);
    static void OpenMarketDetailPage();
    static void TrackEvent(const std::string& eventName, const std::string& eventToken);
    static void SetUserProperty(const std::map<std::string, std::string>& userProperties);
    static void ShowPrivacyPolicy();
    static void Vibrate(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                        int repeat);

    // ---- host calls ----
    static void Logout(SDKResultDelegate sdkDelegate);
    static void ShareWithFb(const NullableString& shareUrl, const NullableString& imgPath,
                            SDKResultDelegate sdkDelegate);
    static void RateUs();
    static int GetFlavors();
    static std::string GetSdkEnvironment();
    static void OnCreateRoleSuc(const GameRoleInfo& gameRoleInfo);
    static void OnCreateRoleFail(const std::string& eCode, const std::string& msg);
    static void OnLoginServerSuc(const GameRoleInfo& gameRoleInfo);
    static void OnLoginServerFail(const std::string& eCode, const std::string& msg);
    static void UpdateRoleInfo(const GameRoleInfo& gameRoleInfo);
    static void SensorsTrack(const std::string& eventId,
                             const std::map<std::string, std::string>& properties);
    static void ShowExitDialog(SDKResultDelegate sdkDelegate);
    static bool IsMobileContected();
    static bool IsNetworkContected();
    static bool IsAppInstalled(const std::string& packageName);
    static void ShowOfferwall(const std::string& placementName, SDKOfferwallAdCallbackDelegate sdkDelegate);
    static void CreateBanner(const std::string& placementName, int position,
                             SDKBannerAdCallbackDelegate sdkDelegate);
    static void DestroyBanner();
    static void Mailto(const std::string& mailAdress, const std::string& subject, const std::string& content);
    static void ShowWebDialog(const std::string& url, const std::string& errorPage);
    static void ShowTermsOfService();
    static void CancelVibrate();
    static int GetNotchHeight();

    // The JSON texts the host calls send.
    static std::string ShareJson(const NullableString& shareUrl, const NullableString& imgPath);
    static std::string TrackingJson(const std::string& eventId,
                                    const std::map<std::string, std::string>& properties);

    // ---- inbound handlers (the host's messages to "sdkBridge"). A message that cannot be read is
    // logged (handler and reason, never the text) and dropped; the state stays as it was. ----
    static void SdkInitCallBack(const std::string& statusCode);
    static void LoginCallBack(const std::string& json);
    static void LogoutCallBack(const std::string& statusCode);
    static void ShareCallBack(const std::string& json);
    static void AdCallBack(const std::string& json);
    static void OnExitCallBack(const std::string& statusCode);
    static void SdkLife(const std::string& lifeName);
    static void OnCutoutChange(const std::string& json);
    static void SetOnCutoutChangeDelegate(OnCutoutChangeDelegate sdkDelegate);
    // Writes the screen into fileName inside the data folder and tells the host where it is. A name
    // with a path separator, "." or "..", or an absolute path is refused and logged; nothing is written.
    static void CaptureScreenShots(const std::string& fileName);

    // ---- the ad-mediation adapter ----
    static void ShowRewardedVideo(const std::string& placementName,
                                  SDKRewardedVideoAdCallbackDelegate sdkDelegate);
    static void ShowInterstital(const std::string& placementName,
                                SDKInterstitalAdCallbackDelegate sdkDelegate);
    static void LoadInterstital(bool fromOutside);
    static void OnAppPause(bool pause);

    // Back to the state at process start (tests and the fuzz target only).
    static void ResetState();

private:
    static void ReportInitResult();
    static void AddAdMediationHandlers();
    static void OnFacebookInitComplete();
    static void OnFacebookHideVela(bool isGameShown);

    static void RewardedVideoAdOpenedEvent();
    static void RewardedVideoAdClosedEvent();
    static void RewardedVideoAvailabilityChangedEvent(bool available);
    static void RewardedVideoAdStartedEvent();
    static void RewardedVideoAdEndedEvent();
    static void RewardedVideoAdRewardedEvent(AdPlacement placement);
    static void RewardedVideoAdShowFailedEvent(AdError error);
    static void RewardedVideoAdClickedEvent(AdPlacement placement);
    static void InterstitialAdReadyEvent();
    static void InterstitialAdLoadFailedEvent(AdError error);
    static void InterstitialAdShowSucceededEvent();
    static void InterstitialAdShowFailedEvent(AdError error);
    static void InterstitialAdClickedEvent();
    static void InterstitialAdOpenedEvent();
    static void InterstitialAdClosedEvent();
};

}  // namespace pellora
