/*
 * Checks the arguments of the login class's two static calls by reading each one, then passes the
 * call to HostSim, ignores its result and returns null.
 */
#include "platform/android/CSGameClass.h"

#include "platform/android/HostSim.h"

namespace pellora {

JavaValue CSGameClass::InvokeStatic(const std::string& method, const JavaArgs& args) {
    JavaArgReader r(method, args);
    if (method == "checkLog") {
        r.ExpectCount(1);
        r.Object(0);
    } else if (method == "login") {
        r.ExpectCount(3);
        r.Object(0);
        r.Int(1);
        r.String(2);
    } else {
        NoSuchMethod(method);
    }
    HostSim::HandleCall(name(), method, args);
    return {};
}

}  // namespace pellora
