/*
 * Checks what the bridge facade does by itself: calls that answer with constants, the guard on
 * interstitial loads, receivers that drop what the host sends, and delayed calls on the game
 * clock. The cases run on BridgeTest, whose Frames and Seconds move the engine, because ad
 * readiness and delays progress only while frames run. Results are read back from the host
 * recorder, the ad agent singleton and the static members of AndroidSDKBridge, so a test takes its
 * baseline or clears the recorder before the calls it judges.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdMediationAgent.h"
#include "platform/android/HostRecorder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "services/AndroidSDKBridge.h"
#include "services/BridgeFixture.h"
#include "services/SDKBridge.h"

namespace pellora::test {

using SDKBridgeTest = BridgeTest;

TEST_F(SDKBridgeTest, OperationsThatDoNotForwardAnswerWithFixedValuesAndNeverCallBack) {
    StartBridge();
    // Drops the calls made while the bridge started, so the empty list at the end speaks only of
    // the operations below.
    HostRecorder::Clear();
    int called = 0;
    auto result = SDKResultDelegate::FromCallable([&](bool) { ++called; });
    EXPECT_FALSE(SDKBridge::IsMobileContected());
    EXPECT_TRUE(SDKBridge::IsNetworkContected());
    EXPECT_TRUE(SDKBridge::IsAppInstalled("com.example"));
    EXPECT_EQ(SDKBridge::GetFlavors(), -1);
    EXPECT_EQ(SDKBridge::GetSdkEnvironment(), "");
    EXPECT_EQ(SDKBridge::GetBasicInfoJson(), "");
    EXPECT_FALSE(SDKBridge::GetBasicInfo().has_value());
    EXPECT_EQ(SDKBridge::GetNotchHeight(), 0);
    EXPECT_EQ(SDKBridge::GetConfig("k", "d"), "d");
    SDKBridge::Logout(result);
    SDKBridge::ShareWithFb("u", "p", result);
    SDKBridge::ShowExitDialog(result);
    SDKBridge::SetOnCutoutChangeDelegate(
        OnCutoutChangeDelegate::FromCallable([&](const std::vector<int>&) { ++called; }));
    SDKBridge::CreateBanner("b", 0, {});
    SDKBridge::TrackEvent("e", "t");
    SDKBridge::Vibrate({0, 100}, {0, 255}, -1);
    // Gives a late callback time to arrive; reading the counter at once would miss one that is
    // queued for a later frame.
    Seconds(1);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(HostRecorder::Calls().empty());  // none of them reaches the host
}

TEST_F(SDKBridgeTest, InitSdkIgnoresMustInitSuccessAndTheFacadesLoadsCountAsOutside) {
    StartBridge();
    std::vector<bool> results;
    SDKBridge::InitSdk(ResultRecorder(results), false);
    SDKBridge::InitSdk(ResultRecorder(results), true);
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    auto& agent = AdMediationAgent::Instance();
    // Loads are compared with this baseline because the SDK start may already have requested some.
    int before = agent.interstitialLoadRequests();
    SDKBridge::LoadInterstital();  // nothing has been ready yet: loads
    EXPECT_EQ(agent.interstitialLoadRequests(), before + 1);
    Seconds(1.1);
    SDKBridge::LoadInterstital();  // skipped from now on
    EXPECT_EQ(agent.interstitialLoadRequests(), before + 1);
}

TEST_F(SDKBridgeTest, TheBehaviourRenamesItsObjectAndItsReceiversChangeNothing) {
    GameObject* go = GameObject::Create("Bridge");
    go->AddComponent<SDKBridge>();
    Frames(1);
    EXPECT_EQ(go->name(), "sdkBridge");
    AndroidSDKBridge::loginResultDelegate = LoginRecorder();
    std::vector<bool> init;
    AndroidSDKBridge::initResultDelegate = ResultRecorder(init);
    // Both delegates are planted first, so a receiver that forwarded its message would leave a
    // trace. Each send must also be accepted, which rules out that nothing changed because nothing
    // was delivered.
    for (auto [method, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SdkInitCallBack", "1"},
             {"LoginCallBack", R"({"statusCode":"0","userId":"u","token":"t"})"},
             {"OnCutoutChange", "[5]"},
             {"CaptureScreenShots", "x.png"}})
        EXPECT_TRUE(engine->SendMessage("sdkBridge", method, text)) << method;
    EXPECT_TRUE(logins.empty());
    EXPECT_TRUE(init.empty());
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, 2);
    EXPECT_FALSE(AndroidSDKBridge::loginUserId.has_value());
    EXPECT_FALSE(AndroidSDKBridge::lastCutouts.has_value());
}

TEST_F(SDKBridgeTest, StartDelayedWaitsOnGameTimeAndStandsStillAtTimeScaleZero) {
    auto* host = GameObject::Create("Host")->AddComponent<SDKBridge>();
    Frames(1);
    int calls = 0;
    Routine task = SDKBridge::DelayToInvokeDo([&] { ++calls; }, 0.5f);  // built, not started
    Seconds(1);
    EXPECT_EQ(calls, 0);

    SDKBridge::StartDelayed(
        *host, [&] { ++calls; }, 0.5f);
    // The 0.5 s delay counts scaled time: 0.25 s here, nothing during the two seconds at scale 0,
    // then 0.2 s makes 0.45 and the call is still due. The last 0.1 s makes 0.55 and it fires.
    Seconds(0.25);
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    Seconds(0.2);
    EXPECT_EQ(calls, 0);
    Seconds(0.1);
    EXPECT_EQ(calls, 1);
    // The delayed call is a single shot, so more time adds nothing.
    Seconds(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace pellora::test
