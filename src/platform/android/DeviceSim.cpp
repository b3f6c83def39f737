#include "platform/android/DeviceSim.h"

#include "platform/ads/AdMediationAgent.h"
#include "platform/android/HostRecorder.h"
#include "platform/android/HostSim.h"
#include "platform/android/ToastLog.h"
#include "platform/android/UiThread.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Time.h"
#include "platform/social/SocialSdk.h"

namespace pellora {

namespace {
// What the phone's other threads and the host hand back reaches the main thread here, at the start
// of each frame: errors of user-interface runnables, toasts that were shown, the host's answers.
class DeviceSimSystem : public EngineSystem {
public:
    // A new engine starts its clock at 0, so answers timed on an earlier one are void.
    DeviceSimSystem() { HostSim::DropPending(); }
    void OnFrameBegin() override {
        for (const auto& e : UiThread::TakeErrors()) Debug::LogError("user-interface thread: " + e);
        double now = Time::realtimeSinceStartup();
        ToastLog::TakeQueued(now);
        HostSim::DeliverDue(now);
    }
};
const bool kDeviceSimRegistered =
    Engine::RegisterSystemFactory(1, [] { return std::make_unique<DeviceSimSystem>(); });
}  // namespace

void DeviceSim::Enable() {
    Application::SetPlatform(RuntimePlatform::Android);
}
void DeviceSim::Disable() {
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
}
bool DeviceSim::enabled() {
    return Application::platform() == RuntimePlatform::Android;
}

void DeviceSim::Reset() {
    UiThread::WaitIdle();
    UiThread::TakeErrors();
    HostSim::Reset();
    HostRecorder::Clear();
    ToastLog::Clear();
    AdMediationAgent::Instance().Reset();
    SocialSdk::Reset();
}

}  // namespace pellora
