/*
 * Drives the bridge's interstitial and rewarded video calls against the simulated mediation agent
 * and checks which callbacks, log lines and load requests result. Each test begins with a started
 * bridge and an InitSdk call that has already requested one interstitial. Requests go in through
 * the bridge, the agent answers as simulated time advances with Seconds or Frames, and its events
 * reach whichever callback the bridge holds at that moment. Callback type 1 reports a start, 2 a
 * failure and 3 a completed ad.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdMediationAgent.h"
#include "services/AndroidSDKBridge.h"
#include "services/BridgeFixture.h"

namespace pellora::test {

using B = AndroidSDKBridge;

class AndroidSDKBridgeAdsTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        StartBridge();
        B::InitSdk(SDKResultDelegate::FromCallable([](bool) {}));  // subscribes, initialises, loads
    }
    AdMediationAgent& agent = AdMediationAgent::Instance();
};

// The argument decides whether an earlier ready event matters: true is ignored once one has
// arrived, false loads regardless. The request count therefore goes 1, 2, stays at 2, then 3.
TEST_F(AndroidSDKBridgeAdsTest, OutsideLoadRequestsStopOnceAnInterstitialHasBeenReady) {
    EXPECT_EQ(agent.interstitialLoadRequests(), 1);
    B::LoadInterstital(true);  // before the first ready event: loads
    EXPECT_EQ(agent.interstitialLoadRequests(), 2);
    Seconds(1.1);
    EXPECT_TRUE(B::_interstitialAdLoaded);
    EXPECT_TRUE(Logged("log: vela-script: I got InterstitialAdReadyEvent"));
    B::LoadInterstital(true);
    EXPECT_EQ(agent.interstitialLoadRequests(), 2);
    B::LoadInterstital(false);
    EXPECT_EQ(agent.interstitialLoadRequests(), 3);
}

TEST_F(AndroidSDKBridgeAdsTest, AShownInterstitialCompletesAndAsksForTheNextOne) {
    Seconds(1.1);
    std::vector<AdCall> calls;
    B::ShowInterstital("interstitial_gameover", InterstitialRecorder(calls));
    Seconds(2.2);
    EXPECT_EQ(calls, (std::vector<AdCall>{{std::nullopt, 3}}));
    EXPECT_EQ(agent.interstitialLoadRequests(), 2);  // after the close
    Seconds(1.1);
    EXPECT_TRUE(agent.IsInterstitialReady());
}

// The placement name tells the two failures apart. One that comes from the agent's event has no
// name and needs a frame to arrive; a refusal by the bridge is immediate and repeats the requested
// name.
TEST_F(AndroidSDKBridgeAdsTest, AnInterstitialRequestWithNothingReadyFailsAndLoads) {
    std::vector<AdCall> calls;
    Seconds(1.1);
    agent.FailNextShow(AdKind::Interstitial, {520, "network"});
    B::ShowInterstital("interstitial_homepage", InterstitialRecorder(calls));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<AdCall>{{std::nullopt, 2}}));
    EXPECT_TRUE(
        Logged("vela-script: I got InterstitialAdShowFailedEvent, code :  520, description : network"));
    EXPECT_EQ(agent.interstitialLoadRequests(), 2);  // the failed show reloads

    calls.clear();
    B::ShowInterstital("interstitial_homepage", InterstitialRecorder(calls));  // the ad is still there
    Seconds(2.2);
    // A new load leaves the agent without a ready ad until it completes, so no simulated time may
    // pass between this line and the show below.
    agent.LoadInterstitial();
    calls.clear();
    B::ShowInterstital("interstitial_homepage", InterstitialRecorder(calls));  // loading, not ready
    EXPECT_EQ(calls, (std::vector<AdCall>{{"interstitial_homepage", 2}}));
}

TEST_F(AndroidSDKBridgeAdsTest, RewardedVideoSequencesReportStartAndReward) {
    Frames(1);
    std::vector<AdCall> calls;
    B::ShowRewardedVideo("reward_luckybox", RewardedRecorder(calls));
    Seconds(2.2);  // opened, started ... ended, rewarded, closed
    EXPECT_EQ(calls, (std::vector<AdCall>{{std::nullopt, 1, false}, {std::nullopt, 3, true}}));
    EXPECT_TRUE(Logged("vela-script: I got RewardedVideoAdRewardedEvent, amount = 1 name = Virtual Item"));

    // Started then closed, without a reward: only the start is reported.
    calls.clear();
    B::rewardeVideoAdCallbackDelegate = RewardedRecorder(calls);
    // Raising the events by hand gives a sequence the simulated show above does not produce: a
    // close with no reward before it.
    agent.onRewardedVideoAdStartedEvent.Invoke();
    agent.onRewardedVideoAdClosedEvent.Invoke();
    EXPECT_EQ(calls, (std::vector<AdCall>{{std::nullopt, 1, false}}));
}

// A refused request still replaces the stored callback. The video already running for the first
// request then reports to the second recorder, which ends with one failure plus a start and a
// completion, three entries in all.
TEST_F(AndroidSDKBridgeAdsTest, RewardedEventsGoToTheLatestCallbackAndUnavailableVideosFailAtOnce) {
    Frames(1);
    std::vector<AdCall> first, second;
    B::ShowRewardedVideo("reward_energy", RewardedRecorder(first));
    B::ShowRewardedVideo("reward_victory", RewardedRecorder(second));  // showing already: not available
    EXPECT_EQ(second, (std::vector<AdCall>{{"reward_victory", 2, false}}));
    Seconds(2.2);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 3u);

    agent.FailNextShow(AdKind::RewardedVideo, {1023, "expired"});
    second.clear();
    B::ShowRewardedVideo("reward_victory", RewardedRecorder(second));
    Frames(1);
    EXPECT_EQ(second, (std::vector<AdCall>{{std::nullopt, 2, false}}));

    // With the slot empty an event only writes its log line.
    B::rewardeVideoAdCallbackDelegate = {};
    // Emptied so that the exact comparison below also proves that nothing else was logged.
    log.clear();
    agent.onRewardedVideoAdStartedEvent.Invoke();
    EXPECT_EQ(log, std::vector<std::string>{"log: vela-script: I got RewardedVideoAdStartedEvent"});
}

TEST_F(AndroidSDKBridgeAdsTest, PauseReachesTheSdk) {
    B::OnAppPause(true);
    EXPECT_TRUE(agent.paused());
    EXPECT_TRUE(Logged("log: vela-script: OnApplicationPause = True"));
    B::OnAppPause(false);
    EXPECT_FALSE(agent.paused());
}

}  // namespace pellora::test
