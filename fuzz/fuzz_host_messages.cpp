// libFuzzer target for the host's messages: an arbitrary text goes to one inbound handler of the
// bridge (the first byte, as a digit, picks it; 9 sends it to all of them). Every outcome must be
// a handled message or a logged drop; afterwards the bridge must still handle well-formed messages
// exactly. Anything else (an escaping exception, a crash, a sanitizer report) is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/android/DeviceSim.h"
#include "platform/android/HostRecorder.h"
#include "platform/android/HostSim.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/render/ScreenCapture.h"
#include "services/AndroidSDKBridge.h"

namespace {
using pellora::AndroidSDKBridge;
using pellora::NullableString;
using B = AndroidSDKBridge;

struct Seen {
    int calls = 0;
    bool lastResult = false;
    NullableString userId, token;
    int callbackType = 0;
} seen;

void Require(bool condition) {
    if (!condition) std::abort();
}

void FillSlots() {
    auto result = pellora::SDKResultDelegate::FromCallable([](bool r) {
        ++seen.calls;
        seen.lastResult = r;
    });
    B::initResultDelegate = result;
    B::logoutResultDelegate = result;
    B::fbShareResultDelegate = result;
    B::kkShareResultDelegate = result;
    B::exitResultDelegate = result;
    B::onSdkReadyDelegate = pellora::SDKLifeDelegate::FromCallable([] { ++seen.calls; });
    B::loginResultDelegate = pellora::SdkloginResultDelegate::FromCallable(
        [](bool r, NullableString u, NullableString t, NullableString) {
            ++seen.calls;
            seen.lastResult = r;
            seen.userId = u;
            seen.token = t;
        });
    auto ad = [](NullableString, int type) {
        ++seen.calls;
        seen.callbackType = type;
    };
    B::rewardeVideoAdCallbackDelegate = pellora::SDKRewardedVideoAdCallbackDelegate::FromCallable(
        [ad](NullableString p, int type, bool) { ad(p, type); });
    B::interstitalAdCallbackDelegate = pellora::SDKInterstitalAdCallbackDelegate::FromCallable(ad);
    B::bannerAdCallbackDelegate = pellora::SDKBannerAdCallbackDelegate::FromCallable(ad);
    B::offerwallAdCallbackDelegate = pellora::SDKOfferwallAdCallbackDelegate::FromCallable(
        [ad](NullableString p, int type, int, int, bool) { ad(p, type); });
    B::onCutoutChangeDelegate =
        pellora::OnCutoutChangeDelegate::FromCallable([](const std::vector<int>&) { ++seen.calls; });
}

void Start() {
    pellora::Debug::SetLogEnabled(false);  // dropped messages are logged as warnings: keep the run fast
    pellora::Application::SetPersistentDataPath("/tmp/pellora-fuzz-host");
    pellora::DeviceSim::Enable();
    B::InitBridge(pellora::SDKLifeDelegate::FromCallable([] {}));
    FillSlots();
}

using Handler = void (*)(const std::string&);
const Handler kHandlers[] = {&B::SdkInitCallBack, &B::LoginCallBack,  &B::LogoutCallBack,
                             &B::ShareCallBack,   &B::AdCallBack,     &B::OnExitCallBack,
                             &B::SdkLife,         &B::OnCutoutChange, &B::CaptureScreenShots};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool started = (Start(), true);
    (void)started;
    if (size == 0) return 0;
    unsigned pick = static_cast<std::uint8_t>(data[0] - '0') % 10;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (pick < 9) {
        kHandlers[pick](text);
    } else {
        for (Handler h : kHandlers) h(text);
    }

    // Still usable: well-formed messages are handled exactly.
    seen = {};
    B::LoginCallBack(R"({"statusCode":"0","userId":"u","token":"t"})");
    Require(seen.calls == 1 && seen.lastResult && seen.userId == "u" && seen.token == "t");
    Require(B::loginUserId == "u" && !B::loginUserToken);
    B::AdCallBack(R"({"adType":2,"placementName":"p","callbackType":3})");
    Require(seen.calls == 2 && seen.callbackType == 3);
    B::OnCutoutChange("[1,2]");
    Require(seen.calls == 3 && B::lastCutouts == std::vector<int>({1, 2}));
    B::SdkInitCallBack("0");
    Require(seen.calls == 4 && seen.lastResult && B::tempInitStatus == 2);

    // Keep memory flat over millions of runs.
    pellora::HostRecorder::Clear();
    pellora::HostSim::DropPending();
    pellora::ScreenCapture::Clear();
    return 0;
}
