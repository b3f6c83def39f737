#pragma once
// The host SDK's login class: static "checkLog" (activity) and "login" (activity, icon resource
// id, product name). Both answer later through HostSim (see its defaults).
#include "platform/android/JavaObject.h"

namespace pellora {

class CSGameClass : public JavaClass {
public:
    static constexpr const char* kName = "com.zelk.velaext.CSGame";

    CSGameClass() : JavaClass(kName) {}
    JavaValue InvokeStatic(const std::string& method, const JavaArgs& args) override;
};

}  // namespace pellora
