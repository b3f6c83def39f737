/*
 * Exercises the simulated Java side through the same class and object calls the game makes. Calls
 * that match a signature are recorded as text and return typed results, while mismatches throw.
 * Work for the user-interface thread runs there, and its toasts and errors reach the main thread
 * at the next frame. The host's answers wait for their delay and then arrive as named messages on
 * a game object, so those tests create a receiver first and then step time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/android/AndroidJavaObject.h"
#include "platform/android/CSGameClass.h"
#include "platform/android/HostActivity.h"
#include "platform/android/HostRecorder.h"
#include "platform/android/HostSim.h"
#include "platform/android/PhoneFixture.h"
#include "platform/android/PlayerClass.h"
#include "platform/android/ToastClass.h"
#include "platform/android/ToastLog.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace pellora::test {

namespace {
// Stands in for the SDK manager's object: takes the login class's answers.
class LoginAnswerProbe : public Behaviour {
public:
    // Each entry joins the method's name and its text, with the time of arrival, so one list shows
    // order, content and delay.
    std::vector<std::pair<std::string, double>> got;
    void CheckLoginCallback(const std::string& result) {
        got.emplace_back("CheckLoginCallback:" + result, Time::realtimeSinceStartup());
    }
    void LoginCallback(const std::string& result) {
        got.emplace_back("LoginCallback:" + result, Time::realtimeSinceStartup());
    }
    template <typename D>
    static void Describe(D& d) {
        // Answers name their method as a string. These entries connect the strings to the methods.
        d.Message("CheckLoginCallback", &LoginAnswerProbe::CheckLoginCallback);
        d.Message("LoginCallback", &LoginAnswerProbe::LoginCallback);
    }
};
PELLORA_REGISTER_COMPONENT_AS(LoginAnswerProbe, "test.LoginAnswerProbe")

AndroidJavaObject Activity() {
    return AndroidJavaClass(PlayerClass::kName).GetStatic<AndroidJavaObject>("currentActivity");
}
}  // namespace

using JavaInteropTest = PhoneTest;

TEST_F(JavaInteropTest, CurrentActivityIsTheHostOnThePhoneAndNullOnTheDesktop) {
    EXPECT_EQ(Activity().className(), HostActivity::kClassName);
    // Without the phone the field still reads, but gives a null object. Calling through it raises
    // a different error from a Java failure.
    DeviceSim::Disable();
    EXPECT_TRUE(Activity().IsNull());
    EXPECT_THROW(Activity().Call("rateUs"), NullReferenceError);
}

TEST_F(JavaInteropTest, UnknownNamesAndWrongTypesRaiseJavaErrors) {
    EXPECT_THROW(AndroidJavaClass("com.example.Missing"), JavaException);
    EXPECT_THROW(AndroidJavaClass(PlayerClass::kName).GetStatic<int>("noSuchField"), JavaException);
    // The checks below go from an unknown method to a wrong argument type, a missing argument and
    // a wrong result type, each on the same live object.
    AndroidJavaObject activity = Activity();
    EXPECT_THROW(activity.Call("noSuchMethod"), JavaException);
    EXPECT_THROW(activity.Call("share", 5), JavaException);                 // String expected
    EXPECT_THROW(activity.Call("createBanner", "p"), JavaException);        // an argument short
    EXPECT_THROW(activity.Call<std::string>("getFlavors"), JavaException);  // returns int
    // A call that does not match a signature never arrives; the last one did, only its result was wrong.
    ASSERT_EQ(HostRecorder::Calls().size(), 1u);
    EXPECT_EQ(HostRecorder::Calls()[0].method, "getFlavors");
}

TEST_F(JavaInteropTest, CallsAreRecordedWithTheirArgumentsAndTypedResults) {
    AndroidJavaObject activity = Activity();
    EXPECT_EQ(activity.Call<int>("getFlavors"), 0);
    EXPECT_TRUE(activity.Call<bool>("isNetworkConnected"));
    EXPECT_EQ(activity.Call<std::string>("getPackageName"), "com.pellora.game");
    // Arguments are matched by type, so the integers are given as 64-bit. The record keeps them as
    // the plain text "10" and "200".
    activity.Call("DoVibrate", std::int64_t{10}, std::int64_t{200}, true);
    activity.Call("onCreateRoleFail", nullptr, "msg");
    // The object a call is made on is evaluated before the call's arguments. The record therefore
    // holds getResources, then getPackageName, then getIdentifier.
    int icon =
        activity.Call<AndroidJavaObject>("getResources")
            .Call<int>("getIdentifier", "app_icon", "mipmap", activity.Call<std::string>("getPackageName"));
    EXPECT_EQ(icon, HostResources::kAppIconId);
    AndroidJavaClass(CSGameClass::kName).CallStatic("login", activity, icon, "Pellora");

    // Replaces the default result of 0 for the calls that follow. The earlier call keeps what it
    // returned.
    HostSim::SetResult("getFlavors", std::int32_t{7});
    EXPECT_EQ(activity.Call<int>("getFlavors"), 7);

    // The full list is compared, so a call too many fails as well as one missing. Null is recorded
    // as "null", and an object as its class name in angle brackets.
    std::vector<HostCall> expected = {
        {HostActivity::kClassName, "getFlavors", {}},
        {HostActivity::kClassName, "isNetworkConnected", {}},
        {HostActivity::kClassName, "getPackageName", {}},
        {HostActivity::kClassName, "DoVibrate", {"10", "200", "true"}},
        {HostActivity::kClassName, "onCreateRoleFail", {"null", "msg"}},
        {HostActivity::kClassName, "getResources", {}},
        {HostActivity::kClassName, "getPackageName", {}},
        {HostResources::kClassName, "getIdentifier", {"app_icon", "mipmap", "com.pellora.game"}},
        {CSGameClass::kName, "login", {"<com.pellora.game.MainActivity>", std::to_string(icon), "Pellora"}},
        {HostActivity::kClassName, "getFlavors", {}},
    };
    EXPECT_EQ(HostRecorder::Calls(), expected);
}

TEST_F(JavaInteropTest, RunnablesRunOnTheUserInterfaceThreadInOrder) {
    std::vector<int> order;
    // Starts true and can only be cleared, so a single runnable on the wrong thread is enough to
    // fail the test.
    std::atomic<bool> elsewhere{true};
    auto main = std::this_thread::get_id();
    for (int i = 0; i < 3; ++i)
        Activity().Call("runOnUiThread", JavaRunnable{[&, i] {
                            order.push_back(i);
                            if (std::this_thread::get_id() == main || !UiThread::IsCurrent())
                                elsewhere = false;
                        }});
    // The runnables write to local variables by reference from another thread. Waiting here makes
    // the list complete before it is read and keeps those variables alive until the last write.
    UiThread::WaitIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(HostRecorder::Calls().at(0).args, std::vector<std::string>{"<runnable>"});

    // An error inside a runnable reaches the main thread's log at the next frame.
    Activity().Call("runOnUiThread", JavaRunnable{[] { throw JavaException("boom"); }});
    // The throw must have happened before the frame runs, or the frame would have nothing to log.
    UiThread::WaitIdle();
    Frames(1);
    EXPECT_TRUE(Logged("error: user-interface thread: boom"));
}

TEST_F(JavaInteropTest, ToastsAreMadeOnlyOnTheUserInterfaceThreadAndStayForTheirLength) {
    AndroidJavaClass toast(ToastClass::kName);
    AndroidJavaObject activity = Activity();
    // The arguments are valid, so the thread is the only reason for this to throw.
    EXPECT_THROW(toast.CallStatic<AndroidJavaObject>("makeText", activity, "x", 1), JavaException);
    // Both objects are captured by value, so the runnable has its own copies on the other thread.
    activity.Call("runOnUiThread", JavaRunnable{[toast, activity] {
                      toast
                          .CallStatic<AndroidJavaObject>("makeText", activity, "钻石不足",
                                                         toast.GetStatic<int>("LENGTH_LONG"))
                          .Call("show");
                  }});
    UiThread::WaitIdle();
    EXPECT_TRUE(ToastLog::Shown().empty());  // reaches the main thread at the next frame
    Frames(1);
    ASSERT_EQ(ToastLog::Shown().size(), 1u);
    ToastEntry t = ToastLog::Shown()[0];
    EXPECT_EQ(t.text, "钻石不足");
    EXPECT_TRUE(t.madeOnUiThread);
    EXPECT_DOUBLE_EQ(t.seconds, 3.5);
    // The end is exclusive: the toast is visible 3.4 s after it appeared and gone at exactly 3.5
    // s.
    EXPECT_EQ(ToastLog::Visible(t.shownAt + 3.4).size(), 1u);
    EXPECT_TRUE(ToastLog::Visible(t.shownAt + 3.5).empty());
}

// What is on screen follows every toast's own length: a short toast shown later, gone first, does
// not take the long one with it.
TEST_F(JavaInteropTest, EachToastLeavesTheScreenAtItsOwnEnd) {
    ToastLog::Push({"long", ToastLog::kLengthLong});
    // The time is passed in by hand, so no frames are needed. The long toast starts at 10 and ends
    // at 13.5; the short one starts at 11 and is gone by 13.2.
    ToastLog::TakeQueued(10.0);
    ToastLog::Push({"short", ToastLog::kLengthShort});
    ToastLog::TakeQueued(11.0);
    auto texts = [](double now) {
        std::vector<std::string> out;
        for (const auto& t : ToastLog::Visible(now)) out.push_back(t.text);
        return out;
    };
    EXPECT_EQ(texts(12.5), (std::vector<std::string>{"long", "short"}));
    EXPECT_EQ(texts(13.2), std::vector<std::string>{"long"});
    EXPECT_TRUE(texts(13.5).empty());
}

TEST_F(JavaInteropTest, TheLoginClassAnswersLaterOnTheMainThreadToTheManagersObject) {
    // The object has to carry exactly this name, because the default answers are addressed to it.
    auto* probe = GameObject::Create(HostSim::kSdkManagerObject)->AddComponent<LoginAnswerProbe>();
    AndroidJavaClass csGame(CSGameClass::kName);
    csGame.CallStatic("checkLog", Activity());
    csGame.CallStatic("login", Activity(), 1, "Pellora");
    // 0.25 s is before the earlier answer at 0.3 s. The next 0.4 s reach 0.65 s, past the later
    // one at 0.5 s.
    Seconds(0.25);
    EXPECT_TRUE(probe->got.empty());
    Seconds(0.4);
    ASSERT_EQ(probe->got.size(), 2u);
    EXPECT_EQ(probe->got[0].first, "CheckLoginCallback:0");
    // An answer is handed over on a frame, so it may come up to one frame after its delay. The
    // tiny extra allows for rounding.
    EXPECT_NEAR(probe->got[0].second, 0.3, 1.0 / 60 + 1e-9);
    EXPECT_EQ(probe->got[1].first, "LoginCallback:1");
    EXPECT_NEAR(probe->got[1].second, 0.5, 1.0 / 60 + 1e-9);
    EXPECT_EQ(HostSim::pendingAnswers(), 0u);
}

// Answers due at the same moment arrive in the order of the calls (and sends) that made them.
TEST_F(JavaInteropTest, AnswersWithTheSameDelayArriveInCallOrder) {
    auto* probe = GameObject::Create(HostSim::kSdkManagerObject)->AddComponent<LoginAnswerProbe>();
    // By default checkLog answers sooner than login. Equal delays leave the call order as the only
    // thing that can decide, and login is called first below.
    HostSim::SetAnswer("checkLog", HostAnswer{HostSim::kSdkManagerObject, "CheckLoginCallback", "0", 0.3});
    HostSim::SetAnswer("login", HostAnswer{HostSim::kSdkManagerObject, "LoginCallback", "1", 0.3});
    AndroidJavaClass csGame(CSGameClass::kName);
    csGame.CallStatic("login", Activity(), 1, "Pellora");
    csGame.CallStatic("checkLog", Activity());
    // More than a small sort keeps in place by chance.
    for (int i = 0; i < 20; ++i)
        HostSim::Send({HostSim::kSdkManagerObject, "CheckLoginCallback", std::to_string(i), 0.3});
    Seconds(0.35);
    // Two answers from the login class and twenty sent directly.
    ASSERT_EQ(probe->got.size(), 22u);
    EXPECT_EQ(probe->got[0].first, "LoginCallback:1");
    EXPECT_EQ(probe->got[1].first, "CheckLoginCallback:0");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(probe->got[2 + i].first, "CheckLoginCallback:" + std::to_string(i));
}

// An answer sent while a later one waits, from another thread, still comes at its own time.
TEST_F(JavaInteropTest, ASoonerAnswerSentAfterALaterOneArrivesFirst) {
    auto* probe = GameObject::Create(HostSim::kSdkManagerObject)->AddComponent<LoginAnswerProbe>();
    HostSim::Send({HostSim::kSdkManagerObject, "LoginCallback", "late", 0.5});
    // The join makes sure the sooner answer is queued before time moves, so only its delay and not
    // the thread's speed decides the order.
    std::thread([] {
        HostSim::Send({HostSim::kSdkManagerObject, "CheckLoginCallback", "soon", 0.2});
    }).join();
    // 0.25 s lies after the 0.2 s answer and well before the one at 0.5 s. The next step reaches
    // 0.55 s and lets the late one through.
    Seconds(0.25);
    ASSERT_EQ(probe->got.size(), 1u);
    EXPECT_EQ(probe->got[0].first, "CheckLoginCallback:soon");
    Seconds(0.3);
    ASSERT_EQ(probe->got.size(), 2u);
    EXPECT_EQ(probe->got[1].first, "LoginCallback:late");
}

TEST_F(JavaInteropTest, AnswersFailuresAndMissingReceiversAreConfigurable) {
    auto* probe = GameObject::Create("Elsewhere")->AddComponent<LoginAnswerProbe>();
    // A delay of 0 makes the answer due at once, and one frame is enough to deliver it.
    HostSim::SetAnswer("checkLog", HostAnswer{"Elsewhere", "CheckLoginCallback", "1", 0});
    // No object has this name, so the answer is dropped with a line in the log and the other
    // answer still arrives.
    HostSim::SetAnswer("login", HostAnswer{"NoSuchObject", "LoginCallback", "1", 0});
    HostSim::SetFailure("rateUs", "java.lang.IllegalStateException: no market");
    AndroidJavaClass csGame(CSGameClass::kName);
    csGame.CallStatic("checkLog", Activity());
    csGame.CallStatic("login", Activity(), 1, "Pellora");
    // A configured failure is thrown to the caller at the call itself, unlike the answers, which
    // need a frame.
    EXPECT_THROW(Activity().Call("rateUs"), JavaException);
    Frames(1);
    ASSERT_EQ(probe->got.size(), 1u);
    EXPECT_EQ(probe->got[0].first, "CheckLoginCallback:1");
    EXPECT_TRUE(Logged("no object named 'NoSuchObject'"));
    EXPECT_EQ(HostRecorder::CallsOf("rateUs").size(), 1u);  // recorded even though it failed
}

}  // namespace pellora::test
