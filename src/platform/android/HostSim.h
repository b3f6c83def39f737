#pragma once
// The behaviour of the simulated host SDK, configurable for tests and demos. Each host method may
// have an answer (one later message to a named scene object, delivered on the main thread after a
// delay of real time), a result (what the method returns) and a failure (the call raises
// JavaException). Every call is recorded in HostRecorder first.
//
// Defaults (restored by Reset):
//   checkLog        -> "CheckLoginCallback" "0" to the SDK manager's object after 0.3 s
//   login           -> "LoginCallback" "1" to the SDK manager's object after 0.5 s
//   logout          -> "LogoutCallBack" "0" to "sdkBridge" after 0.2 s
//   share           -> "ShareCallBack" {"statusCode":"0","platform":"FB"} to "sdkBridge" after 0.5 s
//   showExitDialog  -> "OnExitCallBack" "0" to "sdkBridge" after 0.2 s
//   results: getFlavors 0, getSdkEnvironment "release", isMobileContected false,
//   isNetworkConnected true, isAppInstalled false, getNotchHeight 0, getPackageName
//   "com.pellora.game", getIdentifier("app_icon", "mipmap", ...) 2131492864, other names 0.
//   the verification service's reply to the SDK guest login: kDefaultVerifyReply (it passes).
#include <cstddef>
#include <optional>
#include <string>

#include "platform/android/JavaValue.h"

namespace pellora {

struct HostAnswer {
    std::string object;   // scene object name
    std::string message;  // the method called on it
    std::string text;     // its one string argument
    double delaySeconds = 0;
};

class HostSim {
public:
    // The scene object that receives the login class's answers.
    static constexpr const char* kSdkManagerObject = "SDKMgr";
    static constexpr const char* kBridgeObject = "sdkBridge";
    static constexpr const char* kDefaultVerifyReply = "1111111111111111111111111";

    // nullopt: the method sends no answer.
    static void SetAnswer(const std::string& method, std::optional<HostAnswer> answer);
    static std::optional<HostAnswer> AnswerFor(const std::string& method);
    static void SetResult(const std::string& method, JavaValue result);
    // An empty message removes the failure.
    static void SetFailure(const std::string& method, const std::string& message);

    // The reply of the service that verifies the SDK guest login (it stands in for that service).
    static void SetVerifyReply(const std::string& reply);
    static std::string VerifyReply();

    // What a host method does when called: record, fail if configured, schedule its answer, and
    // return the configured result (or `fallback`).
    static JavaValue HandleCall(const std::string& target, const std::string& method, const JavaArgs& args,
                                JavaValue fallback = {});

    // Sends a message as the host would, after its delay (e.g. an unprompted "SdkLife").
    static void Send(const HostAnswer& answer);
    // Main thread: delivers the answers due at real time `now`, oldest due first.
    static void DeliverDue(double now);
    static std::size_t pendingAnswers();
    // Forgets the answers still waiting (a new engine starts its clock again).
    static void DropPending();

    static void Reset();
};

}  // namespace pellora
