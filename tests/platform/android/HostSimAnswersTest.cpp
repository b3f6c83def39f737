// The host stand-in's login answers as the command line sets them.
#include <gtest/gtest.h>

#include <string>

#include "platform/android/HostSim.h"
#include "platform/android/HostSimAnswers.h"

namespace pellora {
namespace {

// Checks that a comma-separated string of KEY=VALUE pairs changes the simulated host's login
// answers, their delays and the verification reply. Apply parses the string and stores the result
// in HostSim's static state, which AnswerFor and VerifyReply read back. Since that state outlives
// a test, it is reset before and after each one. Check returns the reason for a refusal and is
// compared with Apply on the same strings.
class HostSimAnswersTest : public ::testing::Test {
protected:
    void SetUp() override { HostSim::Reset(); }
    void TearDown() override { HostSim::Reset(); }
};

TEST_F(HostSimAnswersTest, SetsTheNamedAnswersAndDelaysAndKeepsTheRest) {
    ASSERT_TRUE(HostSimAnswers::Apply("checkLog=1,login=0,loginDelay=0.25"));
    auto check = HostSim::AnswerFor("checkLog");
    auto login = HostSim::AnswerFor("login");
    ASSERT_TRUE(check && login);
    EXPECT_EQ(check->text, "1");
    EXPECT_DOUBLE_EQ(check->delaySeconds, 0.3);  // the default delay
    EXPECT_EQ(check->message, "CheckLoginCallback");
    EXPECT_EQ(login->text, "0");
    EXPECT_DOUBLE_EQ(login->delaySeconds, 0.25);
    EXPECT_EQ(login->object, HostSim::kSdkManagerObject);

    // Applied on top of the first call: checkLog keeps its text and only its delay moves from 0.3
    // to 0.
    ASSERT_TRUE(HostSimAnswers::Apply("login=none,checkLogDelay=0"));
    EXPECT_FALSE(HostSim::AnswerFor("login")) << "none: the host never answers";
    EXPECT_DOUBLE_EQ(HostSim::AnswerFor("checkLog")->delaySeconds, 0);
    ASSERT_TRUE(HostSimAnswers::Apply("login=1"));
    EXPECT_EQ(HostSim::AnswerFor("login")->text, "1");

    // The longest delay allowed, and the verification service's reply.
    EXPECT_EQ(HostSim::VerifyReply(), HostSim::kDefaultVerifyReply);
    ASSERT_TRUE(HostSimAnswers::Apply("loginDelay=3600,verify=0"));
    EXPECT_DOUBLE_EQ(HostSim::AnswerFor("login")->delaySeconds, 3600);
    EXPECT_EQ(HostSim::VerifyReply(), "0");
    // An empty verification reply is a valid value, unlike an empty login answer, which the next
    // test expects to be refused.
    ASSERT_TRUE(HostSimAnswers::Apply("verify="));
    EXPECT_EQ(HostSim::VerifyReply(), "");
}

TEST_F(HostSimAnswersTest, RefusesMalformedAnswersWithTheirReasonAndChangesNothing) {
    struct Case {
        const char* answers;
        const char* message;
    };
    // Each message is matched as a prefix, so once one row has spelled out a rule in full, later
    // rows give only its start. Control and non-ASCII bytes come back as visible text such as
    // \x1B.
    const Case cases[] = {
        {"", "empty; expected KEY=VALUE pairs"},
        {"checkLog", "'checkLog' is not KEY=VALUE"},
        {"checkLog=1,", "'' is not KEY=VALUE"},
        {"=1", "'=1' is not KEY=VALUE"},
        {"logout=1", "unknown key in 'logout=1' (keys: checkLog, login, checkLogDelay, loginDelay, verify)"},
        {"login=yes", "'login=yes': an answer is 1, 0 or none"},
        {"login=", "'login=': an answer is 1, 0 or none"},
        {"login=1,login=0", "login is given twice"},
        {"loginDelay=1,loginDelay=2", "loginDelay is given twice"},
        {"verify=1,verify=0", "verify is given twice"},
        {"verify=1\x1b[2J", "'verify=1\\x1B[2J': a verification reply is up to 256 printable characters"},
        {"verify=\xe9", "'verify=\\xE9': a verification reply"},
        {"loginDelay=-1", "'loginDelay=-1': a delay is a number of seconds from 0 to 3600"},
        {"loginDelay=nan", "'loginDelay=nan': a delay"},
        {"loginDelay=1e9", "'loginDelay=1e9': a delay"},
        {"loginDelay=3601", "'loginDelay=3601': a delay"},
        {"loginDelay= 1", "'loginDelay= 1': a delay"},
        {"login=none,loginDelay=1", "loginDelay has no effect with login=none"},
        {"login=1\x1b[2J", "'login=1\\x1B[2J': an answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        const std::string message = HostSimAnswers::Check(c.answers);
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        EXPECT_FALSE(HostSimAnswers::Apply(c.answers));
    }
    // Still the defaults, although several refused strings begin with a valid pair: one bad pair
    // rejects the whole string. Had "login=none,loginDelay=1" been half applied, there would be no
    // login answer to read here.
    EXPECT_EQ(HostSim::AnswerFor("login")->text, "1");
    EXPECT_DOUBLE_EQ(HostSim::AnswerFor("login")->delaySeconds, 0.5);
    EXPECT_EQ(HostSim::VerifyReply(), HostSim::kDefaultVerifyReply);
}

}  // namespace
}  // namespace pellora
