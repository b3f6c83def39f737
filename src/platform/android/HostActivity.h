#pragma once
// The simulated host activity: the Android activity of the running application, whose methods the
// host SDK supplies. Every method checks its Java signature, is recorded, and answers through
// HostSim. "runOnUiThread" runs its runnable on the user-interface thread.
#include <memory>
#include <string>

#include "platform/android/JavaObject.h"

namespace pellora {

class HostActivity : public JavaObject {
public:
    static constexpr const char* kClassName = "com.pellora.game.MainActivity";

    HostActivity() : JavaObject(kClassName) {}
    JavaValue Invoke(const std::string& method, const JavaArgs& args) override;

    // The one activity of the process.
    static const std::shared_ptr<HostActivity>& Instance();
};

// What "getResources" returns: resolves resource names to ids ("getIdentifier").
class HostResources : public JavaObject {
public:
    static constexpr const char* kClassName = "android.content.res.Resources";
    static constexpr std::int32_t kAppIconId = 2131492864;  // 0x7f0c0000, the mipmap "app_icon"

    HostResources() : JavaObject(kClassName) {}
    JavaValue Invoke(const std::string& method, const JavaArgs& args) override;
};

}  // namespace pellora
