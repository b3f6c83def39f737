/*
 * Checks the bridge's start-up, login and initialisation rules, and the exact calls it makes to
 * the simulated host. Most tests first fetch the activity with StartBridge, then call the bridge
 * and read the result from HostRecorder, from the recorders of the fixture or from the bridge's
 * static fields. Several results depend on the order of a host message and the matching game call:
 * whichever comes first is remembered until the other arrives.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdMediationAgent.h"
#include "platform/android/HostRecorder.h"
#include "platform/android/HostSim.h"
#include "platform/android/ToastLog.h"
#include "platform/engine/Application.h"
#include "platform/social/SocialSdk.h"
#include "services/AndroidSDKBridge.h"
#include "services/BridgeFixture.h"

namespace pellora::test {

using B = AndroidSDKBridge;
using AndroidSDKBridgeTest = BridgeTest;

// The ready callback runs inside InitBridge, without waiting for the host. It stays registered, so
// a later host message runs it again, but only on an exact match: the trailing space and the
// capital O are both ignored, which leaves the count at 2.
TEST_F(AndroidSDKBridgeTest, InitBridgeFetchesTheActivityAndReportsReadyAtOnce) {
    int ready = 0;
    B::InitBridge(SDKLifeDelegate::FromCallable([&] { ++ready; }));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(B::jo.className(), "com.pellora.game.MainActivity");
    B::SdkLife("onSdkReady");  // the host reports it again
    B::SdkLife("onSdkReady ");
    B::SdkLife("OnSdkReady");
    EXPECT_EQ(ready, 2);
}

// Login answers at once with whatever is stored, even if that is nothing, and the host's answer
// then arrives as a second call. The token is cleared once delivered while the user id stays, so
// the third entry has an id but a null token. The numeric userId 12345 is turned into text.
TEST_F(AndroidSDKBridgeTest, LoginReportsTheStoredLoginAndDeliversTheTokenOnce) {
    B::Login(LoginRecorder(), PlatformDef::GUEST);
    B::LoginCallBack(R"({"statusCode":"0","userId":12345,"token":"tok-9"})");
    B::Login(LoginRecorder(), PlatformDef::GUEST);
    EXPECT_EQ(logins, (std::vector<LoginCall>{{true, std::nullopt, std::nullopt, std::nullopt},
                                              {true, "12345", "tok-9", std::nullopt},
                                              {true, "12345", std::nullopt, std::nullopt}}));
    EXPECT_FALSE(B::loginUserToken.has_value());
    EXPECT_EQ(static_cast<int>(PlatformDef::GUEST), 3);
}

// With no callback in the slot the token cannot be delivered, so it stays stored and the next
// Login hands it over together with the id.
TEST_F(AndroidSDKBridgeTest, ATokenThatArrivesWithoutACallbackWaitsForTheNextLogin) {
    B::LoginCallBack(R"({"statusCode":"0","userId":"u1","token":"t1"})");
    EXPECT_EQ(B::loginUserToken, "t1");
    B::Login(LoginRecorder(), PlatformDef::FB);
    EXPECT_EQ(logins, (std::vector<LoginCall>{{true, "u1", "t1", std::nullopt}}));
}

// The result is reported before the social SDK has finished, which takes another frame. On the
// second call that SDK is already initialised and is activated within the call, so no frame is
// needed before the last check.
TEST_F(AndroidSDKBridgeTest, InitSdkInitialisesBothSdksAndReportsTrueEachTime) {
    StartBridge();
    std::vector<bool> results;
    B::InitSdk(ResultRecorder(results));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(B::tempInitStatus, 2);
    auto& agent = AdMediationAgent::Instance();
    EXPECT_TRUE(agent.initialised());
    EXPECT_EQ(agent.appKey(), "4f1c9a2e");  // from the settings file
    EXPECT_EQ(agent.interstitialLoadRequests(), 1);
    EXPECT_EQ(SocialSdk::initCalls(), 1);
    EXPECT_TRUE(Logged("log: vela-script: validateIntegration"));
    Frames(1);  // the social SDK completes and the app is activated
    EXPECT_TRUE(Logged("log: OnFacebookInitComplete"));
    EXPECT_EQ(SocialSdk::activations(), 1);

    // A second call finds the status back at 2 and runs the whole initialisation again.
    B::InitSdk(ResultRecorder(results));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(agent.interstitialLoadRequests(), 2);
    EXPECT_EQ(SocialSdk::initCalls(), 1);  // initialised already: only activated
    EXPECT_EQ(SocialSdk::activations(), 2);
}

// tempInitStatus holds an early host message: 0 for success, 1 for failure, 2 for none waiting. An
// early success makes InitSdk skip its own work and an early failure does not, yet both report
// true. Once a callback is stored, a host message goes straight to it.
TEST_F(AndroidSDKBridgeTest, TheHostsInitMessageBeforeAndAfterInitSdk) {
    StartBridge();
    std::vector<bool> results;
    // "0" before InitSdk: kept; InitSdk then skips the initialisation and reports true.
    B::SdkInitCallBack("0");
    EXPECT_EQ(B::tempInitStatus, 0);
    B::InitSdk(ResultRecorder(results));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(AdMediationAgent::Instance().initialised());
    // "1" after InitSdk stored its callback: reported false, status back to 2.
    B::SdkInitCallBack("1");
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(B::tempInitStatus, 2);

    // Without this reset the callback stored above would take the next "1" directly, and the
    // status would go back to 2 instead of staying at 1.
    B::ResetState();
    results.clear();
    StartBridge();
    // "1" before InitSdk: InitSdk initialises and reports true.
    B::SdkInitCallBack("1");
    EXPECT_EQ(B::tempInitStatus, 1);
    B::InitSdk(ResultRecorder(results));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(AdMediationAgent::Instance().initialised());
}

// Compares arguments as text, so member order, null handling and number format all count. A
// missing share URL is sent as null, while unset role texts are sent as empty strings. Track
// properties leave in key order, a before b, although they are given the other way round. Banner
// position 0 gives 48, and both 1 and -1 give 80.
TEST_F(AndroidSDKBridgeTest, HostCallsSendTheirArgumentsAndJsonExactly) {
    StartBridge();
    HostRecorder::Clear();
    B::ShareWithFb(std::nullopt, "/data/fbShareImage.png", {});
    B::CreateBanner("banner", 0, {});
    B::CreateBanner("banner", 1, {});
    B::CreateBanner("banner", -1, {});
    B::SensorsTrack("level_up", {{"b", "2"}, {"a", "1"}});
    GameRoleInfo role;
    role.serverId = "s1";
    role.roleLevel = 7;
    // Too large for 32 bits, so the check on the JSON below fails if the value is narrowed
    // anywhere on the way.
    role.roleExp = 9000000000;
    B::UpdateRoleInfo(role);
    B::ShowWebDialog("https://example.org", "err.html");
    B::OnLoginServerFail("E1", "down");
    B::OnCreateRoleFail("E2", "taken");
    B::Mailto("help@example.org", "Subject", "Body");

    auto calls = HostRecorder::Calls();
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0].method, "share");
    EXPECT_EQ(calls[0].args,
              std::vector<std::string>{
                  R"({"sharePlatform":"FB","shareUrl":null,"imgPath":"/data/fbShareImage.png"})"});
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"banner", "48"}));
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"banner", "80"}));
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{"banner", "80"}));
    EXPECT_EQ(calls[4].args,
              std::vector<std::string>{R"({"eventId":"level_up","properties":{"a":"1","b":"2"}})"});
    EXPECT_EQ(calls[5].method, "updateRoleInfo");
    // The first 80 characters end in the middle of a member name. Together with the last 35 they
    // fix both ends of the message without spelling out every member.
    EXPECT_EQ(calls[5].args[0].substr(0, 80),
              R"({"serverId":"s1","serverName":"","platformUId":"","roleId":"","roleName":"","rol)");
    EXPECT_NE(calls[5].args[0].find(R"("roleLevel":7,"vipLevel":0,"roleExp":9000000000,"roleCTime":0)"),
              std::string::npos);
    EXPECT_EQ(calls[5].args[0].substr(calls[5].args[0].size() - 35),
              R"("battleStrength":0,"roleBalance":0})");
    EXPECT_EQ(calls[6].args, (std::vector<std::string>{"https://example.org", "err.html"}));
    EXPECT_EQ(calls[7].args, (std::vector<std::string>{"E1", "down"}));
    EXPECT_EQ(calls[8].method, "onCreateRoleFail");
    EXPECT_EQ(calls[8].args, (std::vector<std::string>{"E2", "taken"}));
    EXPECT_EQ(calls[9].method, "mailto");
    EXPECT_EQ(calls[9].args, (std::vector<std::string>{"help@example.org", "Subject", "Body"}));
    EXPECT_TRUE(HostRecorder::CallsOf("velaLog").empty());  // the host log stays off

    // The host log is off by default, which is why the ten calls above contain no velaLog entry;
    // with the flag set, the call's name is logged as well.
    B::isEnableLog = true;
    B::RateUs();
    EXPECT_EQ(HostRecorder::CallsOf("velaLog").at(0).args, std::vector<std::string>{"RateUs"});
}

// The first two values are set here and the next three are the simulator's own answers. A null
// from the host becomes an empty optional, and GetConfig returns the fallback it was given.
TEST_F(AndroidSDKBridgeTest, HostResultsAreReturnedAsTheHostGivesThem) {
    StartBridge();
    HostSim::SetResult("getFlavors", std::int32_t{3});
    HostSim::SetResult("isAppInstalled", true);
    EXPECT_EQ(B::GetFlavors(), 3);
    EXPECT_TRUE(B::IsAppInstalled("com.example"));
    EXPECT_EQ(B::GetSdkEnvironment(), "release");
    EXPECT_FALSE(B::GetBasicInfo().has_value());
    EXPECT_EQ(B::GetConfig("any", "fallback"), "fallback");
    HostSim::SetFailure("getNotchHeight", "java.lang.SecurityException: denied");
    EXPECT_THROW(B::GetNotchHeight(), JavaException);  // the bridge catches nothing
}

TEST_F(AndroidSDKBridgeTest, TheToastRunsOnTheUserInterfaceThreadAndTouchesNoBridgeState) {
    StartBridge();
    B::jo = AndroidJavaObject();  // the toast takes its own activity, not the bridge's
    B::ShowToast("钻石不足");
    // The toast is made on another thread, so reading ToastLog before that thread is idle would
    // race with it.
    UiThread::WaitIdle();
    Frames(1);
    ASSERT_EQ(ToastLog::Shown().size(), 1u);
    EXPECT_EQ(ToastLog::Shown()[0].text, "钻石不足");
    EXPECT_EQ(ToastLog::Shown()[0].duration, ToastLog::kLengthLong);
    EXPECT_TRUE(ToastLog::Shown()[0].madeOnUiThread);
    EXPECT_TRUE(B::jo.IsNull());
    EXPECT_EQ(HostRecorder::Calls().back().method, "runOnUiThread");
}

TEST_F(AndroidSDKBridgeTest, CloseGameQuits) {
    B::CloseGame();
    EXPECT_TRUE(Application::quitRequested());
    // The quit request is kept in static state and would still be set for later tests.
    Application::ResetQuit();
}

}  // namespace pellora::test
