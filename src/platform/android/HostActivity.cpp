/*
 * Answers calls made by name on the simulated Android activity and on its resources object. The
 * activity looks the name up in a fixed table of signatures, checks the arguments against it, and
 * only then hands the call to HostSim, so a call with bad arguments is neither recorded nor
 * answered. Two methods do more once HostSim has returned: one posts a runnable, the other builds
 * the resources object.
 */
#include "platform/android/HostActivity.h"

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "platform/android/HostSim.h"
#include "platform/android/UiThread.h"

namespace pellora {

namespace {
enum class Kind { Void, Bool, Int, Long, String, Object, Runnable };

struct Signature {
    std::vector<Kind> params;
    Kind result = Kind::Void;
};

// Names are matched exactly, so cancelVibrate and CancelVibrate are two separate methods. A new
// method needs an entry here before it can be called.
const std::unordered_map<std::string, Signature>& Methods() {
    using K = Kind;
    static const std::unordered_map<std::string, Signature> methods = {
        {"logout", {{}, K::Void}},
        {"share", {{K::String}, K::Void}},
        {"rateUs", {{}, K::Void}},
        {"getFlavors", {{}, K::Int}},
        {"getSdkEnvironment", {{}, K::String}},
        {"onCreateRoleSuc", {{K::String}, K::Void}},
        {"onCreateRoleFail", {{K::String, K::String}, K::Void}},
        {"onLoginServerSuc", {{K::String}, K::Void}},
        {"onLoginServerFail", {{K::String, K::String}, K::Void}},
        {"updateRoleInfo", {{K::String}, K::Void}},
        {"sensorsTrack", {{K::String}, K::Void}},
        {"showExitDialog", {{}, K::Void}},
        {"isMobileContected", {{}, K::Bool}},
        {"isNetworkConnected", {{}, K::Bool}},
        {"isAppInstalled", {{K::String}, K::Bool}},
        {"showOfferwall", {{K::String}, K::Void}},
        {"createBanner", {{K::String, K::Int}, K::Void}},
        {"destroyBanner", {{}, K::Void}},
        {"mailto", {{K::String, K::String, K::String}, K::Void}},
        {"showWebDialog", {{K::String, K::String}, K::Void}},
        {"showTermsOfService", {{}, K::Void}},
        {"cancelVibrate", {{}, K::Void}},
        {"getNotchHeight", {{}, K::Int}},
        {"finishCapture", {{K::String}, K::Void}},
        {"velaLog", {{K::String}, K::Void}},
        {"runOnUiThread", {{K::Runnable}, K::Void}},
        {"getPackageName", {{}, K::String}},
        {"getResources", {{}, K::Object}},
        {"DoVibrate", {{K::Long, K::Long, K::Bool}, K::Void}},
        {"CancelVibrate", {{}, K::Void}},
    };
    return methods;
}

// Reads each argument and drops the value, because the readers throw JavaException on a wrong
// type. createBanner, for example, takes a String and an int, so a long in second place is
// refused. Null passes for String and Object, but not for bool, int, long or a runnable.
void CheckArgs(const std::string& method, const Signature& sig, const JavaArgs& args) {
    JavaArgReader r(method, args);
    r.ExpectCount(sig.params.size());
    for (size_t i = 0; i < sig.params.size(); ++i) switch (sig.params[i]) {
            case Kind::Bool:
                r.Bool(i);
                break;
            case Kind::Int:
                r.Int(i);
                break;
            case Kind::Long:
                r.Long(i);
                break;
            case Kind::String:
                r.String(i);
                break;
            case Kind::Object:
                r.Object(i);
                break;
            case Kind::Runnable:
                r.Runnable(i);
                break;
            case Kind::Void:
                break;
        }
}

// Gives the result used when HostSim has none configured: a zero of the exact Java type, or null
// for the kinds without one.
JavaValue DefaultResult(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return false;
        case Kind::Int:
            return std::int32_t{0};
        case Kind::Long:
            return std::int64_t{0};
        default:
            return {};
    }
}
}  // namespace

const std::shared_ptr<HostActivity>& HostActivity::Instance() {
    static const std::shared_ptr<HostActivity> activity = std::make_shared<HostActivity>();
    return activity;
}

JavaValue HostActivity::Invoke(const std::string& method, const JavaArgs& args) {
    auto it = Methods().find(method);
    if (it == Methods().end()) NoSuchMethod(method);
    CheckArgs(method, it->second, args);
    JavaValue result = HostSim::HandleCall(className(), method, args, DefaultResult(it->second.result));
    // A failure configured in HostSim throws above, so the runnable is not posted in that case.
    if (method == "runOnUiThread") {
        UiThread::Post(std::get<JavaRunnable>(args[0]).run);
    } else if (method == "getResources") {
        // Replaces whatever HostSim returned, so a configured result for getResources has no
        // effect.
        result = std::shared_ptr<JavaObject>(std::make_shared<HostResources>());
    }
    return result;
}

JavaValue HostResources::Invoke(const std::string& method, const JavaArgs& args) {
    if (method != "getIdentifier") NoSuchMethod(method);
    JavaArgReader r(method, args);
    r.ExpectCount(3);
    // Only this name and type give the icon's id and others give 0, unless a configured
    // getIdentifier result overrides both. The third argument is counted, but its type is not
    // checked.
    bool icon = r.String(0) == "app_icon" && r.String(1) == "mipmap";
    return HostSim::HandleCall(className(), method, args, icon ? kAppIconId : std::int32_t{0});
}

}  // namespace pellora
