// The stand-ins end to end, headless, as the SDK manager will drive them: bridge, SDKs, an
// interstitial loaded and shown, its events back in order.
#include <gtest/gtest.h>

#include "platform/ads/AdMediationAgent.h"
#include "platform/android/HostRecorder.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/social/SocialSdk.h"
#include "services/BridgeFixture.h"
#include "services/SDKBridge.h"

namespace pellora::test {

using DeviceSimEndToEndTest = BridgeTest;

TEST_F(DeviceSimEndToEndTest, BridgeSdksAndAnInterstitialRunInOrder) {
    Application::SetHeadless(true);
    GameObject::Create("Services")->AddComponent<SDKBridge>();
    std::vector<std::string> steps;
    SDKBridge::InitBridge(SDKLifeDelegate::FromCallable([&] {
        steps.push_back("bridge ready");
        SDKBridge::InitSdk(
            SDKResultDelegate::FromCallable([&](bool ok) { steps.push_back(ok ? "sdk ok" : "sdk failed"); }),
            false);
    }));
    Frames(1);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    Seconds(1.1);  // the first interstitial is ready
    SDKBridge::ShowInterstital(
        "interstitial_gameover",
        SDKInterstitalAdCallbackDelegate::FromCallable(
            [&](NullableString p, int type) { steps.push_back("interstitial " + std::to_string(type)); }));
    Seconds(2.2);
    Application::SetHeadless(false);

    EXPECT_EQ(steps, (std::vector<std::string>{"bridge ready", "sdk ok", "interstitial 3"}));
    std::vector<std::string> events;
    for (const auto& l : log)
        if (l.find("vela-script: I got") != std::string::npos ||
            l.find("OnFacebookInitComplete") != std::string::npos)
            events.push_back(l.substr(l.find(": ") + 2));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "vela-script: I got RewardedVideoAvailabilityChangedEvent, value = True",
                          "OnFacebookInitComplete", "vela-script: I got InterstitialAdReadyEvent",
                          "vela-script: I got InterstitialAdOpenedEvent",
                          "vela-script: I got InterstitialAdShowSucceededEvent",
                          "vela-script: I got InterstitialAdClosedEvent"}));
    // The same order in the SDK's own event log (what a run report reads; the debug log is off on the phone).
    EXPECT_EQ(AdMediationAgent::Instance().eventLog(),
              (std::vector<std::string>{"RewardedVideoAvailabilityChanged", "InterstitialAdReady",
                                        "InterstitialAdOpened", "InterstitialAdShowSucceeded",
                                        "InterstitialAdClosed"}));
    EXPECT_EQ(AdMediationAgent::Instance().interstitialLoadRequests(),
              2);  // the first and the one after the close
    EXPECT_EQ(SocialSdk::activations(), 1);
    EXPECT_TRUE(HostRecorder::CallsOf("velaLog").empty());
}

}  // namespace pellora::test
