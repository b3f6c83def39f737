// The login flow: the player's login through the host's login class (its state machine), the
// login-check endpoint on real loopback servers, and the SDK guest login's verification.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/android/HostRecorder.h"
#include "platform/android/HostSim.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"
#include "services/SDKMgrFixture.h"
#include "services/ServicesReport.h"
#include "support/LoginCheckServer.h"
#include "support/SilentServer.h"
#include "tools/NotNetArgs.h"

namespace pellora::test {
namespace {

using namespace std::chrono_literals;

// Runs the login flow from a tap to its callback against a scripted host, with a fresh manager per
// test whose first frame has already sent the host login check. A test scripts the host's replies,
// taps through doLogin, moves the simulated clock past the reply delays, then reads three traces:
// the callback's values, the recorded host calls and the overlay history. Tests that reach the
// login-check endpoint use real sockets, so they also wait in real time through FinishLoginCheck.
class SDKMgrLoginTest : public SDKMgrTest {
protected:
    void SetUp() override {
        SDKMgrTest::SetUp();
        Manager();
        Frames(1);  // first start: the host login check goes out
    }
    // Keeps every answer rather than the last, so an empty vector proves silence and two entries
    // would show a double answer. The vector is captured by reference and must outlive any call
    // the delegate can still get.
    SDKMgr::LoginDelegate Recorder(std::vector<bool>& into) {
        return SDKMgr::LoginDelegate::FromCallable([&into](bool r) { into.push_back(r); });
    }
    // Replaces the host's reply to one method until HostSim::Reset. The reply arrives 0.1 s of
    // simulated time after the call, so a test must run the clock further than that before it
    // looks.
    static void Answer(const std::string& method, const std::string& message, const std::string& text) {
        HostSim::SetAnswer(method, HostAnswer{HostSim::kSdkManagerObject, message, text, 0.1});
    }
    size_t HostLogins() const { return HostRecorder::CallsOf("login").size(); }
    // Counts granted guest logins by their exact overlay line, so clearing the overlay history
    // also restarts this count.
    size_t GuestLogins() const {
        size_t n = 0;
        for (const auto& l : Logw::History()) n += l == "OnLoginTrue";
        return n;
    }
    // Runs frames until a new login check's reply has reached the routine.
    void FinishLoginCheck(const HttpRequest* previous) {
        // A new request is recognised by its pointer differing from the one the caller took before
        // the tap, which is null if none was ever sent. The frames also carry the host's delayed
        // refusal, which has to arrive before the endpoint is asked.
        for (int i = 0; i < 120 && mgr->loginCheckRequest().get() == previous; ++i) Frames(1);
        // A failed ASSERT leaves only this helper, so callers must check HasFatalFailure() before
        // they use the request.
        ASSERT_NE(mgr->loginCheckRequest().get(), previous) << "the endpoint was not asked";
        // The transfer runs on a real connection that simulated frames do not speed up. The two
        // frames afterwards give the routine its turn to see the finished request and call back.
        ASSERT_TRUE(mgr->loginCheckRequest()->WaitForTransfer(10s));
        Frames(2);
    }
};

TEST_F(SDKMgrLoginTest, OnTheDesktopEveryTapAnswersFalseAtOnce) {
    Desktop();
    std::vector<bool> calls;
    SDKMgr::doLogin(Recorder(calls), true);
    // The second tap is answered too, which shows that the first left no request open; on the
    // phone an open request would swallow it.
    SDKMgr::doLogin(Recorder(calls), true);
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    EXPECT_EQ(HostLogins(), 0u);
}

TEST_F(SDKMgrLoginTest, ATapBeforeTheChecksAnswerWaitsForIt) {
    struct Case {
        const char* check;
        std::vector<bool> expected;
        size_t hostLogins;
    };
    // A check of "1" lets the player in without a host login. A check of "0" makes the waiting tap
    // go on to one: check answered at 0.1 s, login at about 0.6 s, both within the 0.75 s run
    // below.
    for (const Case& c : {Case{"1", {true}, 0}, Case{"0", {true}, 1}}) {
        SDKMgr::ResetStatics();
        // The recorder accumulates calls, so each case starts from none and its login count is its
        // own.
        HostRecorder::Clear();
        Answer("checkLog", "CheckLoginCallback", c.check);
        SDKMgr::CheckLogin();
        std::vector<bool> calls;
        SDKMgr::doLogin(Recorder(calls), true);
        EXPECT_TRUE(calls.empty()) << c.check;
        Seconds(0.15);  // the check's answer; a host login answers "1" 0.5 s later
        Seconds(0.6);
        EXPECT_EQ(calls, c.expected) << c.check;
        EXPECT_EQ(HostLogins(), c.hostLogins) << c.check;
    }
    ASSERT_EQ(HostRecorder::CallsOf("login").size(), 1u);
    EXPECT_EQ(HostRecorder::CallsOf("login")[0].args,
              (std::vector<std::string>{"<com.pellora.game.MainActivity>", "2131492864", "Pellora"}));
}

TEST_F(SDKMgrLoginTest, ASecondTapWhileARequestIsOpenIsDropped) {
    Seconds(0.5);  // the default check answered "0"
    std::vector<bool> first, second;
    SDKMgr::doLogin(Recorder(first), true);
    // The dropped tap's callback is never called, not even with false, so a caller cannot count on
    // one answer per tap.
    SDKMgr::doLogin(Recorder(second), true);
    Seconds(0.6);
    EXPECT_EQ(first, (std::vector<bool>{true}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(HostLogins(), 1u);
}

TEST_F(SDKMgrLoginTest, ARefusedHostLoginAnswersFalseUnlessAFirstTimePlayerIsOnTheFirstPage) {
    Seconds(0.5);
    Answer("login", "LoginCallback", "0");
    // Each half removes one of the two conditions for asking the endpoint: here the player has
    // entered the game before, below doLogin's second argument is false. The null request at the
    // end covers both halves.
    UserModel::Instance().SetHasEnteredGame(true);
    std::vector<bool> returning;
    SDKMgr::doLogin(Recorder(returning), true);
    Seconds(0.2);
    EXPECT_EQ(returning, (std::vector<bool>{false}));

    UserModel::Instance().SetHasEnteredGame(false);
    std::vector<bool> notFirstPage;
    SDKMgr::doLogin(Recorder(notFirstPage), false);
    Seconds(0.2);
    EXPECT_EQ(notFirstPage, (std::vector<bool>{false}));
    EXPECT_EQ(mgr->loginCheckRequest(), nullptr) << "the endpoint is asked only for a first-time player";
}

TEST_F(SDKMgrLoginTest, AWaitForASilentHostIsLeftByThePlayerOrByTheDeadlineAndItsLateAnswerIsIgnored) {
    struct Case {
        const char* name;
        const char* silent;  // the host method that never answers
        bool byDeadline;     // else the player leaves
    };
    // The same field limits the wait for the host and the endpoint request. It belongs to the
    // manager object, so the ResetStatics in each pass leaves it at 1 s.
    mgr->loginCheckTimeout = 1;
    for (const Case& c : {Case{"check, left", "checkLog", false}, Case{"check, deadline", "checkLog", true},
                          Case{"login, left", "login", false}, Case{"login, deadline", "login", true}}) {
        SCOPED_TRACE(c.name);
        SDKMgr::ResetStatics();
        // The reset has to come before SetAnswer, or it would wipe the silence just scripted.
        HostSim::Reset();
        HostSim::SetAnswer(c.silent, std::nullopt);
        // Without this, an overlay line from an earlier case could satisfy OverlayHas in a later
        // one.
        Logw::ResetStatics();
        SDKMgr::CheckLogin();
        // In the login cases this lets the check's default "0" arrive, so the tap goes straight to
        // the silent host login. In the check cases nothing arrives and the tap waits on the
        // check.
        Seconds(0.5);
        std::vector<bool> calls;
        SDKMgr::doLogin(Recorder(calls), true);
        ASSERT_TRUE(SDKMgr::WaitingForHost());
        if (c.byDeadline) {
            // The deadline runs from the tap, not from the check sent 0.5 s earlier: at 0.9 s the
            // wait is still open although the check is 1.4 s old, and at 1.1 s it is over.
            Seconds(0.9);
            EXPECT_TRUE(SDKMgr::loginProcessing) << "still within the deadline";
            Seconds(0.2);
            EXPECT_TRUE(OverlayHas("login: left the wait for the host (no answer in 1 s)"));
        } else {
            EXPECT_TRUE(SDKMgr::AbandonLogin("left by the player"));
            EXPECT_TRUE(OverlayHas("login: left the wait for the host (left by the player)"));
        }
        EXPECT_FALSE(SDKMgr::loginProcessing) << "back to the login button";
        EXPECT_FALSE(SDKMgr::AbandonLogin("again")) << "nothing is waiting any more";

        // The host answers after all: nothing of the left request goes on.
        const bool check = std::string(c.silent) == "checkLog";
        // Sends the message without a host call behind it, as an answer that outlived its request.
        HostSim::Send({HostSim::kSdkManagerObject, check ? "CheckLoginCallback" : "LoginCallback", "1", 0.1});
        Seconds(0.2);
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(SDKMgr::loginProcessing);
        EXPECT_TRUE(
            OverlayHas(check ? "login: the host's login check answered after its wait was left; kept for "
                               "the next tap"
                             : "login: the host's login answered after its wait was left; ignored"));

        // The next tap goes through as ever: a kept check "1" enters at once, a host login is asked.
        HostSim::Reset();
        // The recorder is not cleared between cases, so the next tap is measured against this
        // count.
        const size_t logins = HostLogins();
        std::vector<bool> next;
        SDKMgr::doLogin(Recorder(next), true);
        Seconds(0.6);
        EXPECT_EQ(next, (std::vector<bool>{true}));
        EXPECT_EQ(HostLogins(), logins + (check ? 0 : 1));
    }
}

TEST_F(SDKMgrLoginTest, ALateLoginAnswerThatFindsTheNextRequestOpenAnswersIt) {
    Seconds(0.5);  // the check answered "0"
    HostSim::SetAnswer("login", std::nullopt);
    std::vector<bool> left, next;
    SDKMgr::doLogin(Recorder(left), true);
    ASSERT_TRUE(SDKMgr::AbandonLogin("left by the player"));
    // Leaving the first wait closed its request; otherwise this tap would be dropped as a second
    // one.
    SDKMgr::doLogin(Recorder(next), true);
    HostSim::Send({HostSim::kSdkManagerObject, "LoginCallback", "1", 0.1});
    Seconds(0.2);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(next, (std::vector<bool>{true})) << "answers name no request: the open one takes it";
    // Both taps reached the host, and leaving the first did not take its call back. One answer is
    // enough for the open request.
    EXPECT_EQ(HostLogins(), 2u);
}

TEST_F(SDKMgrLoginTest, TheDeadlineCountsEachHostAnswerOnItsOwn) {
    // Both answers come within the deadline, together past it: the login goes through.
    mgr->loginCheckTimeout = 1;
    SDKMgr::ResetStatics();
    HostSim::Reset();
    HostSim::SetAnswer("checkLog", HostAnswer{HostSim::kSdkManagerObject, "CheckLoginCallback", "0", 0.8});
    HostSim::SetAnswer("login", HostAnswer{HostSim::kSdkManagerObject, "LoginCallback", "1", 0.8});
    SDKMgr::CheckLogin();
    std::vector<bool> calls;
    SDKMgr::doLogin(Recorder(calls), true);
    // The check answers at 0.8 s and the login it triggers at 1.6 s. A single deadline from the
    // tap would end the wait at 1 s and leave calls empty.
    Seconds(1.8);
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    EXPECT_EQ(HostLogins(), 1u);
}

// Reads how the last endpoint check ended, as the services report words it; "none" until one has
// run.
std::string Endpoint() {
    return ServicesReport::Build()["login"]["endpoint"].get<std::string>();
}

// Builds valid JSON of nested empty arrays: Nested(2) is "[[]]". Inside the reply's object, 31
// arrays make 32 levels, which still parse, and 32 make 33, which do not.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(SDKMgrLoginTest, TheEndpointDecidesForARefusedFirstTimePlayer) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        std::optional<bool> callback;  // nothing: the player stays on the login page
        const char* endpoint;          // the report's "endpoint"
    };
    // Only false or "False" counts as the endpoint's no; 0 and null do not. An unreadable 200
    // reply also keeps the player on the login page, while a bad status or an oversized body calls
    // back with false even though its data says false.
    const Case cases[] = {
        {"data false", R"({"data":false})", 200, std::nullopt, "false"},
        {"data \"False\"", R"({"code":0,"data":"False"})", 200, std::nullopt, "false"},
        {"data true", R"({"data":true})", 200, false, "other"},
        {"data 0", R"({"data":0})", 200, false, "other"},
        {"data null", R"({"data":null})", 200, false, "other"},
        {"data nested to the limit", R"({"data":)" + Nested(31) + "}", 200, false, "other"},
        {"data nested too deep", R"({"data":)" + Nested(32) + "}", 200, std::nullopt, "unreadable"},
        {"not JSON", "<html>busy</html>", 200, std::nullopt, "unreadable"},
        {"no data member", R"({"code":0})", 200, std::nullopt, "unreadable"},
        {"server error", R"({"data":false})", 500, false, "failed"},
        {"redirect", R"({"data":false})", 302, false, "failed"},
        {"over the size cap", R"({"data":false,"pad":")" + std::string(70000, 'x') + "\"}", 200, false,
         "failed"},
    };
    Seconds(0.5);
    Answer("login", "LoginCallback", "0");
    EXPECT_EQ(Endpoint(), "none");
    for (const Case& c : cases) {
        LoginCheckServer server(c.body, c.status);
        // The trailing slash is deliberate: the URL expected below has a single slash before its
        // path.
        mgr->loginCheckHost = server.Origin() + "/";
        const size_t loginsBefore = HostLogins();
        const HttpRequest* previous = mgr->loginCheckRequest().get();
        std::vector<bool> calls;
        SDKMgr::doLogin(Recorder(calls), true);
        // Checked before any frame runs: the tap asks the host at once, as the check's "0" is
        // already in.
        EXPECT_EQ(HostLogins(), loginsBefore + 1) << c.name;
        FinishLoginCheck(previous);
        if (HasFatalFailure()) return;
        EXPECT_EQ(mgr->loginCheckRequest()->url(), server.Origin() + "/api/open/force_login");
        EXPECT_EQ(calls, c.callback ? std::vector<bool>{*c.callback} : std::vector<bool>{}) << c.name;
        EXPECT_EQ(Endpoint(), c.endpoint) << c.name;
        EXPECT_FALSE(SDKMgr::loginProcessing) << c.name << ": the next tap asks the host again";
    }
}

TEST_F(SDKMgrLoginTest, AHeaderLineOverItsCapFailsTheCheckAsTheCapAndLetsThePlayerIn) {
    Seconds(0.5);
    Answer("login", "LoginCallback", "0");
    // Logged() looks in the debug log, which has to be on for the failure line to be there.
    Debug::SetLogEnabled(true);
    // 9,000 bytes on one line: well inside the headers' 16 KiB, over the 8 KiB a line may take.
    LoginCheckServer server(R"({"data":false})", 200, {"X-Pad", std::string(9000, 'a')});
    mgr->loginCheckHost = server.Origin();
    const HttpRequest* previous = mgr->loginCheckRequest().get();
    std::vector<bool> calls;
    SDKMgr::doLogin(Recorder(calls), true);
    FinishLoginCheck(previous);
    if (HasFatalFailure()) return;
    EXPECT_EQ(calls, (std::vector<bool>{false}));
    EXPECT_EQ(Endpoint(), "failed");
    EXPECT_EQ(mgr->loginCheckRequest()->error(), "a reply header line is over 8192 bytes");
    EXPECT_TRUE(Logged("force login failed DataProcessingError: a reply header line is over 8192 bytes"));
}

TEST_F(SDKMgrLoginTest, AnUnreachableOrSilentEndpointLetsThePlayerIn) {
    Seconds(0.5);
    Answer("login", "LoginCallback", "0");
    SilentServer silent;
    // Short enough to time out the silent server quickly, yet above the 0.1 s the host's refusal
    // takes, since the same limit applies to that wait.
    mgr->loginCheckTimeout = 0.3f;
    // The three hosts fail in different ways, and the silent one accepts the connection but sends
    // nothing, so only the time-out ends it.
    for (const std::string& host : {std::string("http://127.0.0.1:1"), silent.Origin(), std::string()}) {
        mgr->loginCheckHost = host;
        const HttpRequest* previous = mgr->loginCheckRequest().get();
        std::vector<bool> calls;
        SDKMgr::doLogin(Recorder(calls), true);
        FinishLoginCheck(previous);
        if (HasFatalFailure()) return;
        EXPECT_EQ(calls, (std::vector<bool>{false})) << "host '" << host << "'";
        EXPECT_NE(mgr->loginCheckRequest()->result(), HttpRequest::Result::Success);
        EXPECT_EQ(Endpoint(), "failed");
    }
}

TEST_F(SDKMgrLoginTest, VerificationPassesOnItsEleventhCharacterAndHandsTheThirdFailureToTheNotice) {
    struct Notice {
        Delegate<void()> action, closeAction;
    };
    std::vector<Notice> notices;
    Dispatcher::Instance().AddObserver(GameObject::Create("NoticeObserver"), EventName::UI_NotNet,
                                       Dispatcher::Callback::FromCallable([&](Object* p) {
                                           // The reference cast throws on any other parameter
                                           // type, so a wrong payload cannot pass unnoticed. The
                                           // delegates are copied out to be called after the
                                           // notification has returned.
                                           auto& args = dynamic_cast<NotNetArgs&>(*p);
                                           notices.push_back({args.action, args.closeAction});
                                       }));
    // The character at index 10 is the "1" after ten zeros, so this passes: no failure is counted
    // and no new login starts.
    mgr->VeriflLoginCallback("0000000000100");
    EXPECT_EQ(mgr->num, 0);
    EXPECT_EQ(GuestLogins(), 0u);

    mgr->VeriflLoginCallback("1111111111");  // 10 characters: reads "ERROR"
    EXPECT_EQ(mgr->num, 1);
    EXPECT_EQ(GuestLogins(), 1u) << "an immediate retry, which the stand-in grants";
    mgr->VeriflLoginCallback("x");
    EXPECT_EQ(GuestLogins(), 2u);
    EXPECT_TRUE(notices.empty());
    // Long enough, but index 10 holds "0", so it fails. As the third failure it starts no login by
    // itself; the notice's action does that when called.
    mgr->VeriflLoginCallback("0000000000000");
    EXPECT_EQ(mgr->num, 3);
    EXPECT_EQ(GuestLogins(), 2u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].closeAction);
    notices[0].action();
    EXPECT_EQ(GuestLogins(), 3u);
    // No frame runs between the replies and this line, so the clock still reads what it read when
    // the overlay line was written.
    const std::string frameClock = fmt::format("{}", static_cast<float>(Time::time()));
    EXPECT_TRUE(OverlayHas("二次验证结果: " + frameClock + "+++++++0000000000000"));
    EXPECT_TRUE(OverlayHas("1111111111")) << "a failed reply is written on its own too";
}

TEST_F(SDKMgrLoginTest, TheGuestLoginsTokenNeverReachesALog) {
    Debug::SetLogEnabled(true);
    mgr->OnLogin(true, "player-7", "tok-5e3cr3t", std::nullopt);
    // Covers a line written by other code that happens to carry the token, besides what OnLogin
    // writes itself.
    Logw::Log("host reply {\"token\":\"tok-5e3cr3t\"}");
    // An empty history would let the loop below pass without checking anything.
    ASSERT_FALSE(Logw::History().empty());
    for (const auto& line : Logw::History()) EXPECT_EQ(line.find("tok-5e3cr3t"), std::string::npos) << line;
    for (const auto& line : log) EXPECT_EQ(line.find("tok-5e3cr3t"), std::string::npos) << line;
    EXPECT_EQ(UserModel::Instance().gameHour, 24) << "the pacing configuration is copied at the login";
}

}  // namespace
}  // namespace pellora::test
