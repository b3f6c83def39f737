#pragma once
// The application-level manager of the platform services. One lives on the login scene's object
// "SDKMgr" (the host addresses its login answers there) and survives every scene load. It starts
// the host SDK through the SDKBridge facade, keeps interstitials preloaded, reports start-up
// progress to the login scene, runs the SDK guest login and the player's login, and offers the game
// static operations for ads, analytics and the other services.
//
// On the desktop (IsWindows) no SDK is started: ads complete at once and the login answers false
// at once. Parts: start-up and ads (SDKMgr.cpp), the login flow (SDKMgrLogin.cpp).
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/AndroidJavaObject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Handle.h"
#include "services/BasicInfo.h"
#include "services/SDKBridge.h"

namespace pellora {

class HttpRequest;
class LoginScene;
class Object;

class SDKMgr : public Behaviour {
public:
    using LoginDelegate = Delegate<void(bool result)>;
    using Action = DelegateChain<void()>;
    using DateTime = std::chrono::system_clock::time_point;

    // The callback of the open login request. Subscribing and unsubscribing are safe from any
    // thread; Set replaces the whole chain.
    class LoginDelegateEvent {
    public:
        void Add(const LoginDelegate& d);
        void Remove(const LoginDelegate& d);
        void Set(const LoginDelegate& d);
        void Clear();
        bool Empty() const;
        void Invoke(bool result) const;

    private:
        mutable std::mutex m_Lock;
        DelegateChain<void(bool)> m_Chain;
    };

    // ---- scene configuration ----
    int interstitial_cd = 0;  // seconds, copied to UserModel.cd1 at the SDK login
    int video_cd = 0;         // seconds, copied to UserModel.cd2
    int game_hour = 24;       // hours, copied to UserModel.gameHour
    // The login-check endpoint's origin ("https://host[:port]"); the environment variable
    // PELLORA_LOGIN_CHECK_HOST overrides it. Empty: the check counts as failed.
    std::string loginCheckHost;
    // Seconds after which a silent endpoint counts as failed.
    float loginCheckTimeout = 8.0f;

    template <typename D>
    static void Describe(D& d) {
        d.Field("interstitial_cd", &SDKMgr::interstitial_cd);
        d.Field("video_cd", &SDKMgr::video_cd);
        d.Field("game_hour", &SDKMgr::game_hour);
        d.Field("loginCheckHost", &SDKMgr::loginCheckHost);
        d.Field("loginCheckTimeout", &SDKMgr::loginCheckTimeout);
        d.Message("CheckLoginCallback", &SDKMgr::CheckLoginCallback);
        d.Message("LoginCallback", &SDKMgr::LoginCallback);
    }

    // ---- instance state ----
    Handle<LoginScene> termsOfService;
    bool createRole = false;
    std::optional<BasicInfo> _basicInfo;
    std::string _userId;
    std::string _token;
    int isInstallFacebook = 0;
    int num = 0;  // failed verifications of the SDK guest login; never reset

    const std::optional<BasicInfo>& CurBasicInfo() const { return _basicInfo; }
    static bool IsWindows();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Ends a wait for the host's login answer that has lasted longer than loginCheckTimeout.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    void SharePicWithFb(SDKBridge::SDKResultDelegate sdkDelegate);

    // ---- static state (process-wide) ----
    static inline SDKMgr* Instacne = nullptr;
    static inline LoginDelegateEvent loginDelegate;
    static inline bool loginProcessing = false;
    static inline bool isLoginInFirstPage = false;
    static inline bool isCheckingLogined = true;
    static inline bool checkLoginResult = false;
    static inline int interstitial_gameover_JuNum_before = 3;
    static inline int show_interstitial_gameover_num_before = 1;
    static inline int interstitial_gameover_JuNum_later = 3;
    static inline int show_interstitial_gameover_num_later = 2;
    static inline int interstitial_homepage_JuNum_before = 3;
    static inline int show_interstitial_homepage_num_before = 1;
    static inline int interstitial_homepage_JuNum_later = 3;
    static inline int show_interstitial_homepage_num_later = 2;
    static inline std::vector<std::string> orders;
    static inline bool canShowInterstitial = false;
    static inline bool testData = false;
    static inline bool test = false;
    static inline bool allUnlocked = false;
    static inline bool noSdk = false;
    static inline bool isFristShowAd = true;
    static inline DateTime lastShowADTime = std::chrono::system_clock::now();
    static inline float lastClickTime = -6;
    static inline SDKBridge::SDKRewardedVideoAdCallbackDelegate OnVideoCallBack;
    static inline Action WatchVideoSuss;
    static inline Action WatchVideoClose;
    static inline SDKBridge::SDKInterstitalAdCallbackDelegate OnInterstitalCallBack;

    // ---- static operations for the game ----
    static void TrackEvent(const std::string& eventName, const std::string& eventToken);
    static void TrackEvent(const std::string& eventName);
    static void ShowRewardedVideo(const std::string& placementName,
                                  SDKBridge::SDKRewardedVideoAdCallbackDelegate sdkDelegate);
    static void OnReward(NullableString placementName, int callbackType, bool rewarded);
    static void ShowInterstital(const std::string& placementName,
                                SDKBridge::SDKInterstitalAdCallbackDelegate sdkDelegate);
    static void OnInterstitalReward(NullableString placementName, int callbackType);
    static void ShowBanner(const std::string& placementName, int position,
                           SDKBridge::SDKBannerAdCallbackDelegate callBack);
    static void DestroyBanner() {}
    static void ShowOfferwall(const std::string&, SDKBridge::SDKOfferwallAdCallbackDelegate) {}
    static void ShareUrlWithFb(const std::string&, SDKBridge::SDKResultDelegate) {}
    static void ShowWebDialog(const std::string&, const std::string&) {}
    static void ShowTermsOfService() {}
    static void ShowExitDialog();
    static void SaveData() {}
    static void ShowPrivacyPolicy();
    static void Vibrate(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                        int repeat);
    static int GetNotchHeight() { return 0; }

    // ---- the login flow ----
    static void doLogin(LoginDelegate callback, bool isFirstPage);
    static void CheckLogin();
    void CheckLoginCallback(const std::string& result);
    void LoginCallback(const std::string& result);
    // Leaves an open login request that waits for the host's answer (to the login check or to
    // the login): the player is back at the login button and no callback is called. A late login
    // answer that finds no request open is ignored (one that finds the player's next request
    // answers it: answers name no request); a late check answer is kept for the next tap. Not the
    // wait for the login-check endpoint, which has its own deadline. `why` goes to the trace.
    // Returns whether there was such a wait.
    static bool AbandonLogin(const std::string& why);
    // Whether the open login request waits for the host's answer.
    static bool WaitingForHost();
    static AndroidJavaObject GetAndroidActivity();
    static std::string GetPackageName();
    static int GetAndroidIconId();

    // The full URL of the login check, from the setting (empty when no host is set).
    std::string LoginCheckUrl() const;
    // The latest login-check request, if one was made (tests and tools wait on its transfer).
    const std::shared_ptr<HttpRequest>& loginCheckRequest() const { return m_LoginCheck; }
    // Every analytics event that leaves for the facade (name, token), for diagnostics.
    static inline DelegateChain<void(const std::string&, const std::string&)> TrackEventSent;

    // Every static back to its value at process start (tests).
    static void ResetStatics();

    // The facade's login answer and the verification step of the SDK guest login.
    void OnLogin(bool result, NullableString userId, NullableString token, NullableString desc);
    void VeriflLoginCallback(const std::string& json);
    // The facade's answer to the SDK initialisation.
    void OnInitCallBack(bool result);

private:
    Routine InitSkd();
    Routine LoadInterstital();
    Routine CheckCanFirstPassLogin();
    void OnSdkReady();
    void StartGuestLogin();
    void NetErrorCallBack(Object* payload);
    // Writes the login scene's progress value (when the scene is there) and records it.
    void SetTarget(float value);
    LoginScene* Scene() const;
    static void CallAndroidLogin();

    // What the open login request waits for from the host and since when (real time), and
    // whether the player left a wait for the login's or the check's answer that has not come yet.
    enum class HostWait { None, Check, Login };
    static void WaitForHost(HostWait what);
    static inline HostWait hostWait = HostWait::None;
    static inline double hostWaitSince = 0;
    static inline bool loginAbandoned = false;
    static inline bool checkAbandoned = false;

    std::shared_ptr<HttpRequest> m_LoginCheck;
};

}  // namespace pellora
