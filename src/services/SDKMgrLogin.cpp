// The login flow of the SDK manager: the SDK guest login with its verification, and the player's
// login through the host's login class, with the login-check endpoint for first-time players.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/android/CSGameClass.h"
#include "platform/android/PlayerClass.h"
#include "platform/android/VerifyService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TextEscape.h"
#include "platform/engine/Time.h"
#include "platform/net/BoundedJson.h"
#include "platform/net/HttpRequest.h"
#include "services/SDKMgr.h"
#include "services/ServicesReport.h"
#include "services/UserModel.h"
#include "tools/Dispatcher.h"
#include "tools/EventName.h"
#include "tools/Logw.h"
#include "tools/NotNetArgs.h"
#include "ui/LoginScene.h"

namespace pellora {

namespace {
constexpr const char* kLoginCheckPath = "/api/open/force_login";
constexpr const char* kLoginCheckHostVariable = "PELLORA_LOGIN_CHECK_HOST";
constexpr const char* kLoginCheckCaVariable = "PELLORA_LOGIN_CHECK_CA";
constexpr const char* kProductName = "Pellora";
// The verification service's reply passes when its character at index 10 is "1".
constexpr size_t kVerifyIndex = 10;

float LoginFrameClock() {
    return static_cast<float>(Time::time());
}

const char* ResultName(HttpRequest::Result result) {
    switch (result) {
        case HttpRequest::Result::InProgress:
            return "InProgress";
        case HttpRequest::Result::Success:
            return "Success";
        case HttpRequest::Result::ConnectionError:
            return "ConnectionError";
        case HttpRequest::Result::ProtocolError:
            return "ProtocolError";
        case HttpRequest::Result::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}

// The reply member as text, as the platform's JSON values print: booleans "True"/"False", strings
// without quotes; lower-cased by the caller.
std::string DataText(const nlohmann::json& data) {
    if (data.is_string()) return data.get<std::string>();
    if (data.is_boolean()) return data.get<bool>() ? "True" : "False";
    return data.dump();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

// ---- the login delegate event ----

void SDKMgr::LoginDelegateEvent::Add(const LoginDelegate& d) {
    std::lock_guard lock(m_Lock);
    m_Chain.Add(d);
}
void SDKMgr::LoginDelegateEvent::Remove(const LoginDelegate& d) {
    std::lock_guard lock(m_Lock);
    m_Chain.Remove(d);
}
void SDKMgr::LoginDelegateEvent::Set(const LoginDelegate& d) {
    std::lock_guard lock(m_Lock);
    m_Chain.Clear();
    if (d) m_Chain.Add(d);
}
void SDKMgr::LoginDelegateEvent::Clear() {
    std::lock_guard lock(m_Lock);
    m_Chain.Clear();
}
bool SDKMgr::LoginDelegateEvent::Empty() const {
    std::lock_guard lock(m_Lock);
    return m_Chain.Empty();
}
void SDKMgr::LoginDelegateEvent::Invoke(bool result) const {
    DelegateChain<void(bool)> chain;
    {
        std::lock_guard lock(m_Lock);
        chain = m_Chain;
    }
    chain.Invoke(result);
}

// ---- the SDK guest login ----

void SDKMgr::StartGuestLogin() {
    SDKBridge::Login(SDKBridge::SdkloginResultDelegate(this, &SDKMgr::OnLogin), PlatformDef::GUEST);
}

void SDKMgr::OnLogin(bool result, NullableString userId, NullableString token, NullableString desc) {
    // The token may turn up in later traces of host replies: masked everywhere from now on.
    if (token && !token->empty()) Logw::AddSecret(*token);
    Logw::Log(std::string("OnLogin") + (result ? "True" : "False"));
    if (!result) {
        StartGuestLogin();
        return;
    }
    LoginScene* scene = Scene();
    if (scene) {
        scene->sdkLoginTime = LoginFrameClock() - scene->sdkLoginTime;
        SetTarget(0.45f);
    }
    UserModel& user = UserModel::Instance();
    user.cd1 = interstitial_cd;
    user.cd2 = video_cd;
    user.gameHour = game_hour;
    if (scene) scene->veriflLoginTime = LoginFrameClock();
    VeriflLoginCallback(VerifyService::Reply());
}

void SDKMgr::VeriflLoginCallback(const std::string& json) {
    const std::string c = json.size() > kVerifyIndex ? json.substr(kVerifyIndex, 1) : "ERROR";
    Logw::Log(fmt::format("二次验证结果: {}+++++++{}", LoginFrameClock(), json));
    if (c == "1") {
        if (LoginScene* scene = Scene()) {
            scene->veriflLoginTime = LoginFrameClock() - scene->veriflLoginTime;
            SetTarget(0.65f);
        }
        return;
    }
    Logw::Log(json);
    ++num;
    if (num > 2) {
        NotNetArgs args;
        Handle<SDKMgr> self(this);
        args.action = Delegate<void()>::FromCallable([self] {
            if (SDKMgr* mgr = self.Get()) mgr->StartGuestLogin();
        });
        Dispatcher::Instance().Notify(EventName::UI_NotNet, &args);
    } else {
        StartGuestLogin();
    }
}

// ---- the player's login ----

void SDKMgr::CheckLogin() {
    if (IsWindows()) {
        isCheckingLogined = false;
        checkLoginResult = false;
        return;
    }
    AndroidJavaClass(CSGameClass::kName).CallStatic("checkLog", GetAndroidActivity());
}

void SDKMgr::CheckLoginCallback(const std::string& result) {
    isCheckingLogined = false;
    checkLoginResult = result == "1";
    if (hostWait == HostWait::Check) hostWait = HostWait::None;
    if (!loginProcessing) {
        if (std::exchange(checkAbandoned, false))
            Logw::Log(
                "login: the host's login check answered after its wait was left; kept for the next tap");
        return;
    }
    checkAbandoned = false;
    if (checkLoginResult) {
        loginProcessing = false;
        loginDelegate.Invoke(true);
    } else {
        CallAndroidLogin();
    }
}

void SDKMgr::doLogin(LoginDelegate callback, bool isFirstPage) {
    // One request at a time: later taps are dropped until it is answered.
    if (loginProcessing) return;
    loginDelegate.Set(callback);
    loginProcessing = true;
    isLoginInFirstPage = isFirstPage;
    if (IsWindows()) {
        loginProcessing = false;
        loginDelegate.Invoke(false);
        return;
    }
    if (isCheckingLogined) {  // CheckLoginCallback carries on
        WaitForHost(HostWait::Check);
        return;
    }
    if (checkLoginResult) {
        loginProcessing = false;
        loginDelegate.Invoke(true);
        return;
    }
    CallAndroidLogin();
}

void SDKMgr::CallAndroidLogin() {
    WaitForHost(HostWait::Login);
    AndroidJavaClass(CSGameClass::kName)
        .CallStatic("login", GetAndroidActivity(), GetAndroidIconId(), std::string(kProductName));
}

void SDKMgr::LoginCallback(const std::string& result) {
    // An answer names no request: with none open since the player left the wait, it is that
    // request's and goes nowhere; once the player has tapped again, it answers the new one.
    if (std::exchange(loginAbandoned, false) && !loginProcessing) {
        Logw::Log("login: the host's login answered after its wait was left; ignored");
        return;
    }
    if (hostWait == HostWait::Login) hostWait = HostWait::None;
    if (isLoginInFirstPage && result != "1") {
        if (!UserModel::Instance().HasEnteredGame()) {
            // A first-time player refused by the host: the endpoint decides.
            StartCoroutine(CheckCanFirstPassLogin());
            return;
        }
        loginProcessing = false;
        loginDelegate.Invoke(false);
        return;
    }
    loginProcessing = false;
    loginDelegate.Invoke(result == "1");
}

void SDKMgr::WaitForHost(HostWait what) {
    hostWait = what;
    hostWaitSince = Time::realtimeSinceStartup();
}

bool SDKMgr::WaitingForHost() {
    return loginProcessing && hostWait != HostWait::None;
}

bool SDKMgr::AbandonLogin(const std::string& why) {
    if (!WaitingForHost()) return false;
    if (hostWait == HostWait::Login)
        loginAbandoned = true;
    else
        checkAbandoned = true;
    hostWait = HostWait::None;
    loginProcessing = false;
    loginDelegate.Clear();
    Logw::Log("login: left the wait for the host (" + why + ")");
    return true;
}

// Host answers, like its delays, run on real time: a paused game still gets them.
void SDKMgr::Update() {
    if (WaitingForHost() && Time::realtimeSinceStartup() - hostWaitSince > loginCheckTimeout)
        AbandonLogin(fmt::format("no answer in {} s", loginCheckTimeout));
}

std::string SDKMgr::LoginCheckUrl() const {
    std::string host = loginCheckHost;
    if (const char* env = std::getenv(kLoginCheckHostVariable); env && *env) host = env;
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.empty()) return "";
    return host + kLoginCheckPath;
}

Routine SDKMgr::CheckCanFirstPassLogin() {
    HttpRequest::Options options;
    options.timeout = std::chrono::milliseconds(
        std::max<long long>(1, static_cast<long long>(static_cast<double>(loginCheckTimeout) * 1000.0)));
    if (const char* ca = std::getenv(kLoginCheckCaVariable); ca && *ca) options.caCertFile = ca;
    std::shared_ptr<HttpRequest> request = HttpRequest::Get(LoginCheckUrl(), options);
    m_LoginCheck = request;
    ServicesReport::RecordLoginEndpoint("pending");
    request->SendWebRequest();
    // A named awaiter: GCC 12 destroys a temporary co_await operand twice, which would release the
    // captured request once too often.
    auto done = WaitUntil([request] { return request->isDone(); });
    co_await done;
    loginProcessing = false;
    if (request->result() == HttpRequest::Result::Success) {
        // The body is capped by the request; escaped, it cannot break the log into lines.
        const std::string& body = request->text();
        Debug::Log(TextEscape::Controls(body));
        std::string why;
        nlohmann::json reply = BoundedJson::Parse(body, BoundedJson::kMaxDepth, &why);
        if (reply.is_discarded() || !reply.is_object() || !reply.contains("data")) {
            // No answer to act on: the player stays on the login page and may tap again.
            if (why.empty()) why = "not a JSON object with a \"data\" member";
            Debug::LogError("force login: the reply is " + why);
            ServicesReport::RecordLoginEndpoint("unreadable");
            co_return;
        }
        // A "data" of null is a member too: its text is not "false", so the player enters.
        if (Lower(DataText(reply["data"])) == "false") {
            ServicesReport::RecordLoginEndpoint("false");
            co_return;
        }
        ServicesReport::RecordLoginEndpoint("other");
    } else {
        Debug::Log(std::string("force login failed ") + ResultName(request->result()) + ": " +
                   request->error());
        ServicesReport::RecordLoginEndpoint("failed");
    }
    loginDelegate.Invoke(false);
}

// ---- Android helpers ----

AndroidJavaObject SDKMgr::GetAndroidActivity() {
    return AndroidJavaClass(PlayerClass::kName).GetStatic<AndroidJavaObject>("currentActivity");
}

std::string SDKMgr::GetPackageName() {
    return GetAndroidActivity().Call<std::string>("getPackageName");
}

int SDKMgr::GetAndroidIconId() {
    AndroidJavaObject resources = GetAndroidActivity().Call<AndroidJavaObject>("getResources");
    int id = resources.Call<int>("getIdentifier", std::string("app_icon"), std::string("mipmap"),
                                 GetPackageName());
    Debug::Log(std::to_string(id));
    return id;
}

}  // namespace pellora
