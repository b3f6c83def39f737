/*
 * Drives the ad agent through loading, showing, failing and closing, and checks which events it
 * raises and in what order. A log subscribes to the agent's event chains, the test steps simulated
 * time, and taking the log's contents after each step gives the events of that step alone. The
 * agent is a single shared instance, so each test begins by deciding whether to call Init and when
 * to attach its log.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdMediationAgent.h"
#include "platform/android/PhoneFixture.h"

namespace pellora::test {

namespace {
// Subscribes to every event and writes down its name in order.
class AdEventLog {
public:
    // Each handler keeps a pointer to this log, so the log must stay at its address for as long as
    // the agent can raise events.
    explicit AdEventLog(AdMediationAgent& a) {
        // The chains carry different arguments. The delegate type is taken from the chain itself
        // and the callable accepts any arguments and drops them, so one helper serves them all.
        auto add = [this](auto& chain, const char* name) {
            using Chain = std::remove_reference_t<decltype(chain)>;
            chain.Add(Chain::DelegateType::FromCallable([this, name](auto&&...) { events.push_back(name); }));
        };
        add(a.onRewardedVideoAdOpenedEvent, "rv opened");
        add(a.onRewardedVideoAdClosedEvent, "rv closed");
        add(a.onRewardedVideoAvailabilityChangedEvent, "rv availability");
        add(a.onRewardedVideoAdStartedEvent, "rv started");
        add(a.onRewardedVideoAdEndedEvent, "rv ended");
        add(a.onRewardedVideoAdRewardedEvent, "rv rewarded");
        add(a.onRewardedVideoAdShowFailedEvent, "rv show failed");
        add(a.onRewardedVideoAdClickedEvent, "rv clicked");
        add(a.onInterstitialAdReadyEvent, "is ready");
        add(a.onInterstitialAdLoadFailedEvent, "is load failed");
        add(a.onInterstitialAdShowSucceededEvent, "is show succeeded");
        add(a.onInterstitialAdShowFailedEvent, "is show failed");
        add(a.onInterstitialAdClickedEvent, "is clicked");
        add(a.onInterstitialAdOpenedEvent, "is opened");
        add(a.onInterstitialAdClosedEvent, "is closed");
    }
    // Leaves the list empty, so the next check sees only what came after this one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;
}  // namespace

class AdMediationAgentTest : public PhoneTest {
protected:
    AdMediationAgent& agent = AdMediationAgent::Instance();
};

TEST_F(AdMediationAgentTest, BeforeInitNothingIsAvailableAndLoadsFail) {
    AdEventLog events(agent);
    EXPECT_FALSE(agent.IsRewardedVideoAvailable());
    agent.LoadInterstitial();
    agent.ShowRewardedVideo();
    // Longer than the one second a load takes, so a load that wrongly went ahead would have shown
    // up as ready.
    Seconds(1.5);
    EXPECT_FALSE(agent.IsInterstitialReady());
    EXPECT_EQ(events.Take(), (Events{"is load failed", "rv show failed"}));
}

TEST_F(AdMediationAgentTest, AnInterstitialIsReadyOneSecondAfterItsLoadAndShowsInOrder) {
    AdEventLog events(agent);
    agent.Init("4f1c9a2e");
    agent.LoadInterstitial();
    agent.LoadInterstitial();  // already loading: still one ad
    // 0.95 s and then 0.1 s more, 1.05 s in all, put the two checks on either side of the
    // one-second mark.
    Seconds(0.95);
    EXPECT_FALSE(agent.IsInterstitialReady());
    Seconds(0.1);
    EXPECT_TRUE(agent.IsInterstitialReady());
    // The availability event comes from Init. A second load running beside the first would have
    // added another "is ready".
    EXPECT_EQ(events.Take(), (Events{"rv availability", "is ready"}));

    agent.ShowInterstitial();
    // The ad counts as used as soon as the show is accepted, before a frame has run.
    EXPECT_FALSE(agent.IsInterstitialReady());
    Frames(1);
    EXPECT_EQ(events.Take(), (Events{"is opened", "is show succeeded"}));
    EXPECT_EQ(agent.showing(), AdKind::Interstitial);
    // With the frame above this is just under 2 s of showing. The next 0.15 s carry it past the
    // limit.
    Seconds(1.9);
    EXPECT_TRUE(events.Take().empty());
    Seconds(0.15);  // no window: it closes itself after 2 s
    EXPECT_EQ(events.Take(), (Events{"is closed"}));
    EXPECT_EQ(agent.showing(), AdKind::None);

    agent.ShowInterstitial();  // nothing ready any more
    Frames(1);
    EXPECT_EQ(events.Take(), (Events{"is show failed"}));
}

TEST_F(AdMediationAgentTest, ARewardedVideoIsAlwaysAvailableAndEndsWithItsReward) {
    // Init and one frame come before the log is attached, which keeps the availability event out
    // of the lists below.
    agent.Init("4f1c9a2e");
    Frames(1);
    AdEventLog events(agent);
    EXPECT_TRUE(agent.IsRewardedVideoAvailable());
    agent.ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(events.Take(), (Events{"rv opened", "rv started"}));
    agent.ShowRewardedVideo();  // one ad at a time
    agent.CloseShowingAd();     // the close button
    Frames(1);
    // The refused second show reports first because it was asked for before the close. The reward
    // comes between the end and the close, even though the video was cut short by its button.
    EXPECT_EQ(events.Take(), (Events{"rv show failed", "rv ended", "rv rewarded", "rv closed"}));
    EXPECT_TRUE(agent.IsRewardedVideoAvailable());
}

TEST_F(AdMediationAgentTest, AFailureSetForTheNextShowSendsOnlyItsShowFailedEvent) {
    agent.Init("4f1c9a2e");
    agent.LoadInterstitial();
    Seconds(1.1);
    AdEventLog events(agent);
    AdError seen;
    agent.onInterstitialAdShowFailedEvent.Add(
        Delegate<void(AdError)>::FromCallable([&](AdError e) { seen = e; }));
    agent.FailNextShow(AdKind::Interstitial, {520, "network"});
    agent.ShowInterstitial();
    // Longer than a show lasts, so an ad that opened in spite of the failure would have left its
    // opened and closed events here.
    Seconds(3);
    EXPECT_EQ(events.Take(), (Events{"is show failed"}));
    EXPECT_EQ(seen.code, 520);
    EXPECT_TRUE(agent.IsInterstitialReady());  // the ad was not used up
}

// One ad at a time, each closed by its own timer: a second ad shown within 2 s of the first is not
// closed by the first one's, and an interstitial asked for while a video shows fails.
TEST_F(AdMediationAgentTest, AnAdOnScreenKeepsItsPlaceAndItsOwnCloseTime) {
    agent.Init("4f1c9a2e");
    agent.LoadInterstitial();
    Seconds(1.1);
    AdEventLog events(agent);
    // Both shows are asked for before any frame runs, so the first request must already hold the
    // screen when the second comes.
    agent.ShowRewardedVideo();
    agent.ShowInterstitial();
    Frames(1);
    EXPECT_EQ(events.Take(), (Events{"rv opened", "rv started", "is show failed"}));
    EXPECT_EQ(agent.showing(), AdKind::RewardedVideo);

    agent.CloseShowingAd();  // the video's close button, well within its 2 s
    Frames(1);
    EXPECT_EQ(events.Take(), (Events{"rv ended", "rv rewarded", "rv closed"}));
    Seconds(1);
    ASSERT_TRUE(agent.IsInterstitialReady()) << "the failed show did not use it up";
    agent.ShowInterstitial();
    Frames(1);
    EXPECT_EQ(events.Take(), (Events{"is opened", "is show succeeded"}));
    // The video began about 2.5 s ago and the interstitial about 1.5 s ago. A leftover timer from
    // the video would have closed the interstitial by now.
    Seconds(1.5);  // past the video's 2 s
    EXPECT_EQ(agent.showing(), AdKind::Interstitial);
    EXPECT_TRUE(events.Take().empty());
    Seconds(0.6);  // past the interstitial's own 2 s
    EXPECT_EQ(events.Take(), (Events{"is closed"}));
    EXPECT_EQ(agent.showing(), AdKind::None);
}

}  // namespace pellora::test
