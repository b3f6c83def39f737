// The SDK manager's start-up and ads: progress on the simulated phone, the 120 s preload, the
// analytics throttle, desktop videos and interstitials completing at once, failed ads.
#include <gtest/gtest.h>

#include "platform/ads/AdMediationAgent.h"
#include "platform/android/HostRecorder.h"
#include "platform/android/ToastLog.h"
#include "platform/android/UiThread.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/widgets/Button.h"
#include "services/Const.h"
#include "services/SDKMgrFixture.h"
#include "tools/MessageArgs.h"
#include "ui/LoginScene.h"

namespace pellora::test {
namespace {

using Rewarded = SDKBridge::SDKRewardedVideoAdCallbackDelegate;
using Interstitial = SDKBridge::SDKInterstitalAdCallbackDelegate;

// Adds a login scene to the manager fixture; the progress the manager reports is read from the
// scene's target.
class SDKMgrAdsTest : public SDKMgrTest {
protected:
    // A login scene behaviour for the manager to find: its button exists before its creation runs.
    LoginScene& Scene() {
        GameObject* go = GameObject::Create("LoginScene");
        // While the object is inactive the component's creation step is held back, which leaves
        // room to set loginBtn; SetActive(true) then runs it with the button in place.
        go->SetActive(false);
        auto* scene = go->AddComponent<LoginScene>();
        scene->loginBtn = GameObject::Create("btn_Login")->AddComponent<Button>();
        go->SetActive(true);
        return *scene;
    }
};

TEST_F(SDKMgrAdsTest, OnThePhoneProgressClimbsAsTheBridgeSdkLoginAndVerificationComplete) {
    LoginScene& scene = Scene();
    Manager();
    EXPECT_EQ(SDKMgr::Instacne, mgr);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    Frames(1);
    EXPECT_FLOAT_EQ(scene.target, 0.15f);
    EXPECT_EQ(HostRecorder::CallsOf("checkLog").size(), 1u)
        << "the host login check is asked at the first start";
    // One frame plus 1.9 s stays just short of the two-second start, and the next 0.2 s crosses
    // it.
    Seconds(1.9);
    EXPECT_FLOAT_EQ(scene.target, 0.15f) << "the bridge starts after 2 seconds";
    Seconds(0.2);
    EXPECT_FLOAT_EQ(scene.target, 0.65f);
    // The remaining steps all complete within the last 0.2 s, so the scene shows just the final
    // value. The report keeps each one in order, which is where 0.3 and 0.45 can be seen.
    nlohmann::json progress = ServicesReport::Build()["progress"];
    EXPECT_EQ(progress, nlohmann::json::parse("[0.15, 0.3, 0.45, 0.65]"));
    EXPECT_NEAR(scene.sdkInitTime, 2.0, 0.05) << "the seconds the start took";
    EXPECT_NEAR(scene.sdkLoginTime, 0, 1e-6) << "the stand-in's guest login answers at once";
    for (const char* line : {"InitBridge 1", "InitBridge 2", "InitSdk", "OnInitCallBackTrue", "OnLoginTrue"})
        EXPECT_TRUE(OverlayHas(line)) << line;
    EXPECT_FALSE(Debug::IsLogEnabled()) << "the debug log is off on the phone";
}

TEST_F(SDKMgrAdsTest, InterstitialsArePreloadedEvery120SecondsFromStart) {
    Manager();
    Frames(1);
    Seconds(3);
    auto& agent = AdMediationAgent::Instance();
    // As if no interstitial were loaded, so every preload reaches the ad SDK.
    AndroidSDKBridge::_interstitialAdLoaded = false;
    // The start makes load requests of its own, so preloads are counted from here.
    const int afterStart = agent.interstitialLoadRequests();
    // The clock stands at about 3 s, so this reaches roughly 119.5 s, just before the first
    // preload. One more second passes 120, and another 120 s passes 240 for the second.
    Seconds(116.5);
    EXPECT_EQ(agent.interstitialLoadRequests(), afterStart);
    Seconds(1);
    EXPECT_EQ(agent.interstitialLoadRequests(), afterStart + 1);
    Seconds(120);
    EXPECT_EQ(agent.interstitialLoadRequests(), afterStart + 2);
}

TEST_F(SDKMgrAdsTest, TheDesktopNeverStartsTheSdk) {
    Desktop();
    LoginScene& scene = Scene();
    Manager();
    // Long enough to pass the two-second mark at which the phone would start its bridge; here
    // progress stays at its first value.
    Seconds(3);
    EXPECT_FLOAT_EQ(scene.target, 0.15f);
    EXPECT_TRUE(HostRecorder::Calls().empty());
    EXPECT_TRUE(Debug::IsLogEnabled());
}

TEST_F(SDKMgrAdsTest, RewardedAnalyticsCountOncePerFiveSecondsAndRewardNamesAddTheirToken) {
    Manager();
    Frames(1);
    Seconds(2.5);  // the SDK is up
    SDKMgr::ShowRewardedVideo(Const::reward_luckybox, {});
    // This request falls inside the five-second window and is not tracked. It does not restart the
    // window either: the third request comes only 3 s after it, yet 6 s after the tracked one, and
    // is counted.
    Seconds(3);
    SDKMgr::ShowRewardedVideo(Const::reward_luckybox, {});
    Seconds(3);
    SDKMgr::ShowRewardedVideo(Const::show_reward_energy, {});
    // A tracked reward name sends two events, first with an empty token and then with its own. The
    // name show_reward_energy is expected with the empty token alone.
    const std::string token = *Const::RewardToken(Const::reward_luckybox);
    EXPECT_EQ(analytics, (std::vector<std::pair<std::string, std::string>>{{Const::reward_luckybox, ""},
                                                                           {Const::reward_luckybox, token},
                                                                           {Const::show_reward_energy, ""}}))
        << "the request 3 s after the first sends nothing; 6 s after it counts again";
}

// Strictly more than five seconds: on quarter-second frames the clock is exact, so two requests
// exactly 5.0 s apart are tracked once, and one a frame later again.
TEST_F(SDKMgrAdsTest, RewardedRequestsExactlyFiveSecondsApartAreTrackedOnce) {
    Manager();
    // A quarter is a power of two, so adding it repeatedly gives exact sums in floating point.
    // Steps such as 0.1 would gather rounding errors and blur the boundary this test is about.
    auto quarters = [this](int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.25);
    };
    // Twelve steps make 3 s, past the two-second start of the bridge.
    quarters(12);  // the SDK is up
    SDKMgr::ShowRewardedVideo(Const::reward_luckybox, {});
    // Twenty steps make exactly 5.0 s, which is not more than five, so the next request is not
    // tracked. One further step makes 5.25 s and the request after it is, which also shows that
    // the untracked one left the window's start where it was.
    quarters(20);
    SDKMgr::ShowRewardedVideo(Const::show_reward_energy, {});
    quarters(1);
    SDKMgr::ShowRewardedVideo(Const::reward_energy, {});
    const std::string token = *Const::RewardToken(Const::reward_luckybox);
    EXPECT_EQ(analytics, (std::vector<std::pair<std::string, std::string>>{
                             {Const::reward_luckybox, ""},
                             {Const::reward_luckybox, token},
                             {Const::reward_energy, ""},
                             {Const::reward_energy, *Const::RewardToken(Const::reward_energy)}}))
        << "the request exactly 5.0 s after the first sends nothing; a frame later it counts";
}

// The game-over interstitial, once shown, restarts the interstitial pacing that the home-page one
// follows (a cool-down of two seconds here).
TEST_F(SDKMgrAdsTest, AShownGameOverInterstitialRestartsTheInterstitialPacing) {
    UserModel& model = UserModel::Instance();
    // The model outlives this engine: only its interstitial spacing decides here, and it is put
    // back afterwards.
    struct KeepPacing {
        // Must stay the first member: members are initialised in declaration order, and the
        // initialisers below read the model through it. The destructor writes the saved values
        // back on every way out of the test body, including the early return of a failed ASSERT.
        UserModel& m;
        int cd1 = m.cd1, cd2 = m.cd2, homeBack = m.HomeBack;
        int before = m.interstitial_homepage_JuNum_before,
            showBefore = m.show_interstitial_homepage_num_before;
        int later = m.interstitial_homepage_JuNum_later, showLater = m.show_interstitial_homepage_num_later;
        ~KeepPacing() {
            m.cd1 = cd1;
            m.cd2 = cd2;
            m.HomeBack = homeBack;
            m.interstitial_homepage_JuNum_before = before;
            m.show_interstitial_homepage_num_before = showBefore;
            m.interstitial_homepage_JuNum_later = later;
            m.show_interstitial_homepage_num_later = showLater;
        }
    } keep{model};
    Manager();
    Frames(1);
    Seconds(3.5);  // the SDK is up, an interstitial ready
    // The login handed the model the manager's own cool-downs; these replace them.
    model.cd1 = 2;
    model.cd2 = -1000000;  // whatever video an earlier engine's clock recorded
    // Both members of each pair get the same value, so the outcome cannot hinge on which of the
    // two is in force.
    model.interstitial_homepage_JuNum_before = model.interstitial_homepage_JuNum_later = 1;
    model.show_interstitial_homepage_num_before = model.show_interstitial_homepage_num_later = 1;
    model.HomeBack = 0;
    model.SetInterstitialAdTimeSetCD();  // as if one had shown just now
    EXPECT_FALSE(model.ShowInterstitial_homepage_Ad());
    // The cool-down is 2 s, so 2.1 s after it was set the home-page interstitial is allowed again.
    Seconds(2.1);
    EXPECT_TRUE(model.ShowInterstitial_homepage_Ad());
    std::vector<AdCall> shown;
    SDKMgr::ShowInterstital(Const::interstitial_gameover, InterstitialRecorder(shown));
    Frames(2);
    // An ASSERT rather than an EXPECT, because the next line indexes the first element and would
    // read past the end of an empty vector.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].callbackType, 3);
    EXPECT_FALSE(model.ShowInterstitial_homepage_Ad()) << "the pacing restarted when it showed";
    // Counted from the game-over interstitial, the same 2 s have to pass once more.
    Seconds(2.1);
    EXPECT_TRUE(model.ShowInterstitial_homepage_Ad());
}

TEST_F(SDKMgrAdsTest, OnTheDesktopAVideoCountsAsWatchedBeforeTheCallReturns) {
    Desktop();
    // The observer has to be registered before the show call, since on the desktop the wait
    // indicator is switched on and off before that call returns.
    ObserveWait();
    // The model lives as long as the process and may hold videos from earlier tests, so the count
    // is checked relative to this value.
    const int videos = UserModel::Instance().VideoNum();
    std::vector<AdCall> calls;
    SDKMgr::ShowRewardedVideo(Const::reward_victory, RewardedRecorder(calls));
    EXPECT_EQ(calls, (std::vector<AdCall>{{Const::reward_victory, 3, true}}));
    EXPECT_EQ(UserModel::Instance().VideoNum(), videos + 1);
    // The new count must also be in the preference store, not just in the model's memory.
    EXPECT_EQ(PlayerPrefs::GetInt("m_VideoNum"), videos + 1);
    // The wait indicator is shown (1) and hidden (0) as a pair even though the video completes at
    // once.
    EXPECT_EQ(waits, (std::vector<int>{1, 0}));
    EXPECT_TRUE(analytics.empty());
    EXPECT_FALSE(SDKMgr::isFristShowAd);
}

TEST_F(SDKMgrAdsTest, OnTheDesktopAnInterstitialSetsItsTimeThenCallsBack) {
    Desktop();
    ObserveWait();
    std::vector<std::string> order;
    SDKMgr::ShowInterstital(
        Const::interstitial_gameover, Interstitial::FromCallable([&](NullableString placement, int type) {
            // Looks at the overlay history from inside the callback. Checking after the call
            // returned would find the line in either order and prove nothing about which came
            // first.
            order.push_back(OverlayHas("SetNextAdTimeSetCD") ? "after the time" : "before it");
            order.push_back(*placement + " " + std::to_string(type));
        }));
    EXPECT_EQ(order, (std::vector<std::string>{"after the time", "interstitial_gameover 3"}));
    EXPECT_EQ(waits, (std::vector<int>{1, 0}));
    EXPECT_EQ(ServicesReport::Build()["interstitials"],
              nlohmann::ordered_json::parse(R"([{"placement":"interstitial_gameover","callbackType":3}])"));
}

TEST_F(SDKMgrAdsTest, OnThePhoneAFailedAdHidesTheWaitAndReachesTheCallerOnly) {
    Manager();
    Frames(1);
    Seconds(3.5);  // SDK up, first interstitial ready
    ObserveWait();
    auto& agent = AdMediationAgent::Instance();
    // An interstitial is ready by now, so the failure comes from the show itself and not from an
    // ad that was never loaded.
    agent.FailNextShow(AdKind::Interstitial, {AdMediationAgent::kNoAdsCode, "no fill"});
    std::vector<AdCall> interstitials;
    SDKMgr::ShowInterstital(Const::interstitial_gameover, InterstitialRecorder(interstitials));
    Frames(2);
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(interstitials[0].callbackType, 2);
    // A failed show must not write the line that a completed one writes when it sets the next ad
    // time; otherwise the player would wait out a pause for an ad never seen.
    EXPECT_FALSE(OverlayHas("SetNextAdTimeSetCD"));

    agent.FailNextShow(AdKind::RewardedVideo, {AdMediationAgent::kNoAdsCode, "no fill"});
    std::vector<AdCall> videos;
    SDKMgr::ShowRewardedVideo(Const::reward_energy, RewardedRecorder(videos));
    Frames(2);
    // The toast goes through the UI thread, so its queue has to drain before the toast log is
    // read; the frame after it lets the engine catch up.
    UiThread::WaitIdle();
    Frames(1);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].callbackType, 2);
    // One show and hide pair for each of the two failed ads. A missing 0 would mean the indicator
    // stayed up after a failure.
    EXPECT_EQ(waits, (std::vector<int>{1, 0, 1, 0}));
    ASSERT_FALSE(ToastLog::Shown().empty());
    EXPECT_EQ(ToastLog::Shown().back().text, "Video unavailable. Please try again later.");
}

TEST_F(SDKMgrAdsTest, BannerNetErrorAndFocus) {
    // Called before any manager exists: the banner call is static and needs no instance.
    SDKMgr::ShowBanner("banner", 2, {});
    EXPECT_TRUE(OverlayHas("CreateBanner : 2")) << "on the phone the banner only writes its line";
    Manager();
    Frames(1);
    MessageArgs error("Network error, please retry");
    Dispatcher::Instance().Notify(EventName::UI_NetError, &error);
    UiThread::WaitIdle();
    Frames(1);
    ASSERT_FALSE(ToastLog::Shown().empty());
    EXPECT_EQ(ToastLog::Shown().back().text, "Network error, please retry");
    // The handler expects MessageArgs and casts what it is given. With another argument type the
    // cast throws, and Notify lets the exception through to its caller.
    Dispatcher::Param wrong(1);
    EXPECT_THROW(Dispatcher::Instance().Notify(EventName::UI_NetError, &wrong), InvalidCastError);
    mgr->OnApplicationFocus(true);
    EXPECT_TRUE(SDKMgr::canShowInterstitial);

    // Clears the line written by the phone's banner call above, so the empty history at the end is
    // about the desktop call alone.
    Logw::ResetStatics();
    Desktop();
    SDKMgr::ShowBanner("banner", 2, {});
    EXPECT_TRUE(Logw::History().empty());
}

TEST_F(SDKMgrAdsTest, TheManagerSurvivesSceneLoadsAndStopsObservingWhenDestroyed) {
    Manager();
    Frames(1);
    EXPECT_EQ(Dispatcher::Instance().ObserverCount(EventName::UI_NetError), 1u);
    // Loading a scene must neither replace the manager nor register it a second time; a second
    // registration would handle each network error twice.
    engine->LoadSceneNow("Creation");
    Frames(1);
    EXPECT_EQ(SDKMgr::Instacne, mgr);
    EXPECT_EQ(Dispatcher::Instance().ObserverCount(EventName::UI_NetError), 1u);
    // Destruction is given a frame to finish. After it the static pointer must be null and the
    // observer gone, or a later notification would reach a dead object.
    Destroy(&mgr->gameObject());
    Frames(1);
    EXPECT_EQ(SDKMgr::Instacne, nullptr);
    EXPECT_EQ(Dispatcher::Instance().ObserverCount(EventName::UI_NetError), 0u);
}

}  // namespace
}  // namespace pellora::test
