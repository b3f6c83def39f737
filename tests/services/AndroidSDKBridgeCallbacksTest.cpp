/*
 * Feeds raw message texts straight into the static handlers of `AndroidSDKBridge` and checks which
 * delegate slot hears them, with what values, and what is logged or stored. Each test fills the
 * slots with recorders that append to plain vectors, sends its messages, then compares the whole
 * vector, so a missing, extra or misrouted call shows as a difference. Slots, the stored login and
 * the last cutouts are static members of the bridge, so the order of assignments, resets and
 * messages within a test matters. The last test goes the other way: it asks for screenshots and
 * looks at the calls `HostRecorder` kept.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/android/HostRecorder.h"
#include "platform/engine/Application.h"
#include "platform/render/ScreenCapture.h"
#include "services/AndroidSDKBridge.h"
#include "services/BridgeFixture.h"

namespace pellora::test {

using B = AndroidSDKBridge;
using AndroidSDKBridgeCallbacksTest = BridgeTest;

TEST_F(AndroidSDKBridgeCallbacksTest, LoginMessagesFollowTheStatusRules) {
    struct Case {
        const char* message;
        LoginCall expected;
    };
    // Success needs the text "0" exactly: the number 0 and the text "00" both fail. A successful
    // login with no user or token delivers empty texts, while a failure delivers null for both and
    // puts `desc` in the last field, empty when absent and turned into text when it is a number (7
    // becomes "7").
    const Case cases[] = {
        {R"({"statusCode":"0","userId":"u","token":"t"})", {true, "u", "t", std::nullopt}},
        {R"({"statusCode":"0"})", {true, "", "", std::nullopt}},
        {R"({"statusCode":0,"userId":"u","token":"t"})",
         {false, std::nullopt, std::nullopt, ""}},  // a number is no success
        {R"({"statusCode":"1","desc":"密码错误"})", {false, std::nullopt, std::nullopt, "密码错误"}},
        {R"({"statusCode":"00","desc":7})", {false, std::nullopt, std::nullopt, "7"}},
        {"", {false, std::nullopt, std::nullopt, ""}},
        {" \t\n ", {false, std::nullopt, std::nullopt, ""}},
        {"\xE3\x80\x80\xC2\xA0",
         {false, std::nullopt, std::nullopt, ""}},  // Unicode white space is blank too
    };
    for (const auto& c : cases) {
        B::ResetState();
        // Emptied for each case so that the size check below counts this message's call alone.
        logins.clear();
        B::loginResultDelegate = LoginRecorder();
        B::LoginCallBack(c.message);
        ASSERT_EQ(logins.size(), 1u) << c.message;
        EXPECT_EQ(logins[0], c.expected) << c.message;
    }
    // A failure leaves the stored login as it was.
    B::ResetState();
    B::LoginCallBack(R"({"statusCode":"0","userId":"u1","token":"t1"})");
    // This message carries neither user nor token, so a handler that stored them before looking at
    // the status would blank u1 and t1.
    B::LoginCallBack(R"({"statusCode":"1"})");
    EXPECT_EQ(B::loginUserId, "u1");
    EXPECT_EQ(B::loginUserToken, "t1");
}

TEST_F(AndroidSDKBridgeCallbacksTest, ShareLogoutAndExitResultsGoToTheirSlots) {
    std::vector<bool> fb, kk, logout, exit;
    B::fbShareResultDelegate = ResultRecorder(fb);
    B::logoutResultDelegate = ResultRecorder(logout);
    B::exitResultDelegate = ResultRecorder(exit);
    B::ShareCallBack(R"({"statusCode":"0","platform":"FB"})");
    B::ShareCallBack(R"({"statusCode":"1","platform":"FB"})");
    B::ShareCallBack(R"({"statusCode":"0","platform":"KK"})");  // kkShareResultDelegate: empty
    B::kkShareResultDelegate = ResultRecorder(kk);
    // With no `platform` the result goes to the KK slot. It is the one entry expected in `kk`: the
    // KK result sent while the slot was empty is dropped, not held for a later subscriber.
    B::ShareCallBack(R"({"statusCode":"0"})");
    EXPECT_EQ(fb, (std::vector<bool>{true, false}));
    EXPECT_EQ(kk, std::vector<bool>{true});
    B::LogoutCallBack("0");
    // Logout and exit results are bare texts rather than JSON, and the comparison is exact: a
    // trailing space makes this one a failure.
    B::LogoutCallBack("0 ");
    B::OnExitCallBack("1");
    EXPECT_EQ(logout, (std::vector<bool>{true, false}));
    EXPECT_EQ(exit, std::vector<bool>{false});
}

TEST_F(AndroidSDKBridgeCallbacksTest, AdMessagesGoToTheSlotOfTheirType) {
    std::vector<AdCall> rewarded, interstitial, banner;
    std::vector<std::vector<int>> offerwall;
    B::rewardeVideoAdCallbackDelegate = RewardedRecorder(rewarded);
    B::interstitalAdCallbackDelegate = InterstitialRecorder(interstitial);
    B::bannerAdCallbackDelegate = InterstitialRecorder(banner);
    B::offerwallAdCallbackDelegate = SDKOfferwallAdCallbackDelegate::FromCallable(
        [&](NullableString, int type, int credits, int total, bool flag) {
            // The flag is stored as an int, so a true flag compares as 1 in the expected row {3,
            // 5, 40, 1}.
            offerwall.push_back({type, credits, total, flag});
        });
    B::AdCallBack(R"({"adType":1,"placementName":"reward_luckybox","callbackType":3,"rewarded":1})");
    // Only 1 counts as rewarded; 2 gives false.
    B::AdCallBack(R"({"adType":1,"placementName":"reward_luckybox","callbackType":3,"rewarded":2})");
    B::AdCallBack(
        R"({"adType":"1","callbackType":2.5,"rewarded":true})");  // texts, halves to even, true is 1
    B::AdCallBack(R"({"adType":2,"placementName":"interstitial_gameover","callbackType":9})");
    B::AdCallBack(R"({"adType":3,"placementName":"b","callbackType":1})");
    B::AdCallBack(R"({"adType":4,"callbackType":3,"credits":5,"totalCredits":"40","totalCreditsFlag":1})");
    // An unknown type, and below it a missing one, reach no slot: none of the four expected
    // vectors has an entry for them.
    B::AdCallBack(R"({"adType":5,"placementName":"x","callbackType":3})");
    B::AdCallBack(R"({"placementName":"x","callbackType":3})");
    EXPECT_EQ(rewarded,
              (std::vector<AdCall>{
                  {"reward_luckybox", 3, true}, {"reward_luckybox", 3, false}, {std::nullopt, 2, true}}));
    EXPECT_EQ(interstitial, (std::vector<AdCall>{{"interstitial_gameover", 9, false}}));
    EXPECT_EQ(banner, (std::vector<AdCall>{{"b", 1, false}}));
    EXPECT_EQ(offerwall, (std::vector<std::vector<int>>{{3, 5, 40, 1}}));
}

TEST_F(AndroidSDKBridgeCallbacksTest, CutoutsAreKeptForALateSubscriber) {
    std::vector<std::vector<int>> seen;
    auto recorder =
        OnCutoutChangeDelegate::FromCallable([&](const std::vector<int>& c) { seen.push_back(c); });
    B::SetOnCutoutChangeDelegate(recorder);  // nothing reported yet
    EXPECT_TRUE(seen.empty());
    // The slot is emptied so that the next report arrives with nobody listening; setting the
    // delegate afterwards must replay it, which gives the first expected entry, {10, 20}.
    B::onCutoutChangeDelegate = {};
    B::OnCutoutChange("[10,20]");
    B::SetOnCutoutChangeDelegate(recorder);
    // An empty array is a report like any other and is delivered as an empty list.
    B::OnCutoutChange("[]");
    B::OnCutoutChange(R"([" 7\t", "\r8\n"])");  // ASCII white space around a number in a text
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{10, 20}, {}, {7, 8}}));
}

TEST_F(AndroidSDKBridgeCallbacksTest, UnreadableMessagesAreLoggedWithoutTheirTextAndDropped) {
    B::loginResultDelegate = LoginRecorder();
    std::vector<AdCall> rewarded;
    B::rewardeVideoAdCallbackDelegate = RewardedRecorder(rewarded);
    // Sets a known login and cutouts, so that the checks after the loop can show that no dropped
    // message changed them, not even one with a valid part before the bad member.
    B::LoginCallBack(R"({"statusCode":"0","userId":"u1","token":"first"})");
    B::OnCutoutChange("[1,2]");
    logins.clear();
    log.clear();

    const std::string secret = "SECRET-TOKEN-42";
    struct Case {
        void (*handler)(const std::string&);
        std::string message;
        const char* logged;
    };
    // 4294967296 is 2^32, which a plain cast to 32 bits would turn into 0, so the range has to be
    // checked first. The no-break space literal is split before the 5 because a hex escape would
    // otherwise take that digit as its own.
    const Case cases[] = {
        {&B::LoginCallBack, "{\"statusCode\":\"0\",\"token\":\"" + secret,
         "LoginCallBack: message dropped: not JSON"},
        {&B::LoginCallBack, "[\"" + secret + "\"]", "LoginCallBack: message dropped: not a JSON object"},
        {&B::LoginCallBack, R"({"statusCode":"0","userId":{"a":1},"token":")" + secret + "\"}",
         "LoginCallBack: message dropped: member 'userId' is not a text"},
        {&B::LoginCallBack, std::string(70000, ' ') + secret,
         "LoginCallBack: message dropped: message too long"},
        {&B::AdCallBack, R"({"adType":1,"callbackType":4294967296})",
         "AdCallBack: message dropped: member 'callbackType': number out of range"},
        {&B::AdCallBack, R"({"adType":1e300})",
         "AdCallBack: message dropped: member 'adType': number out of range"},
        {&B::AdCallBack, R"({"adType":"one"})",
         "AdCallBack: message dropped: member 'adType': text is not an integer"},
        {&B::OnCutoutChange, "[3,\"x\"]", "OnCutoutChange: message dropped: text is not an integer"},
        // Only ASCII white space may stand around a number: a no-break or ideographic space may not.
        {&B::OnCutoutChange,
         "[3,\"\xC2\xA0"
         "5\"]",
         "OnCutoutChange: message dropped: text is not an integer"},
        {&B::OnCutoutChange, "[3,\"5\xE3\x80\x80\"]",
         "OnCutoutChange: message dropped: text is not an integer"},
        {&B::OnCutoutChange, "{}", "OnCutoutChange: message dropped: not a JSON array"},
        {&B::ShareCallBack, secret, "ShareCallBack: message dropped: not JSON"},
    };
    for (const auto& c : cases) {
        log.clear();
        c.handler(c.message);
        ASSERT_EQ(log.size(), 1u) << c.logged;
        EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
        // The log line must name the handler and the reason but never quote the message, since a
        // login message carries a token.
        EXPECT_EQ(log[0].find(secret), std::string::npos);
    }
    EXPECT_TRUE(logins.empty());
    EXPECT_TRUE(rewarded.empty());
    EXPECT_EQ(B::loginUserId, "u1");
    EXPECT_EQ(B::lastCutouts, (std::vector<int>{1, 2}));

    // Still usable: a well-formed message afterwards is handled.
    B::LoginCallBack(R"({"statusCode":"0","userId":"u2","token":"t2"})");
    // Exactly one login is expected, as the list was cleared before the loop and the dropped
    // messages added none.
    EXPECT_EQ(logins, (std::vector<LoginCall>{{true, "u2", "t2", std::nullopt}}));
}

TEST_F(AndroidSDKBridgeCallbacksTest, ScreenshotsAreWrittenOnlyInsideTheDataFolder) {
    StartBridge();
    HostRecorder::Clear();
    // Paths, and names that are not a picture's: the save file and the preference store among them.
    for (const char* bad :
         {"../escape.png", "a/b.png", "a\\b.png", "/tmp/abs.png", "..", ".", "", "  ", "GameData.data",
          "prefs.sqlite", "prefs.sqlite-journal", "shot.png.data", ".png", "shot.jpg", "shotpng"}) {
        // Cleared for each name, so a refusal logged for an earlier one cannot satisfy the check.
        log.clear();
        B::CaptureScreenShots(bad);
        EXPECT_TRUE(Logged("CaptureScreenShots: refused")) << bad;
    }
    EXPECT_TRUE(HostRecorder::Calls().empty());

    // The extension is matched without regard to case and the stem may contain dots, but it may
    // not be empty: ".png" is among the refused names above.
    for (const char* good : {"fbShareImage.png", "Shot.PNG", "a.b.Png"}) {
        HostRecorder::Clear();
        B::CaptureScreenShots(good);
        auto calls = HostRecorder::CallsOf("finishCapture");
        ASSERT_EQ(calls.size(), 1u) << good;
        // The host gets the data folder's path joined with the name as given, its case unchanged.
        EXPECT_EQ(calls[0].args,
                  std::vector<std::string>{Application::persistentDataPath().string() + "/" + good});
    }
    ScreenCapture::Clear();
}

}  // namespace pellora::test
