#pragma once
// The "services" section of the run report: what the platform services did during the run.
//   "progress"       every value the login scene's progress took, in order
//   "login"          {"result", "enteredMain", "endpoint"}: the login callback's result (null until
//                    it runs), whether "Main" was loaded after it, and what the last login check
//                    gave: "none" (none was made), "pending", "false" (its "data" read false),
//                    "other" (any other "data"), "unreadable" (not a JSON object with a "data"
//                    member, or nested too deep) or "failed" (refused, over its deadline or a size
//                    cap, not a 2xx reply)
//   "interstitials"  each request {"placement", "callbackType"} in order (callbackType null until answered)
//   "hostCalls"      each call the phone-side host received {"method", "args"}, in order
//   "toasts"         the texts of the toasts shown, in order
//   "overlay"        every line given to the overlay log, in order
//   "scenes"         every scene loaded, in order
#include <nlohmann/json.hpp>
#include <string>

namespace pellora {

class ServicesReport {
public:
    static void RecordProgress(float value);
    static void RecordLoginResult(bool result);
    // One of the "endpoint" texts above.
    static void RecordLoginEndpoint(const std::string& outcome);
    static void RecordInterstitialRequest(const std::string& placement);
    // The answer goes to the oldest request still without one.
    static void RecordInterstitialAnswer(int callbackType);
    static void RecordSceneLoaded(const std::string& name);

    static nlohmann::ordered_json Build();
    // Forgets everything recorded (tests).
    static void Reset();
};

}  // namespace pellora
