// --host-sim from outside: the host stand-in refuses a first-time player's login, the game asks a
// login-check endpoint on loopback, and the report says what the check gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ProgramRun.h"
#include "support/LoginCheckServer.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// Starts the program headless through RunProgram and judges it by its exit status, its standard
// error and, where asked for, the JSON report it prints. The simulated host's answers come from
// --host-sim or the PELLORA_HOST_SIM variable; for logins, a local server also supplies the body
// of the follow-up check. Cases in a table get a fresh TempDir each, so one run's files cannot
// affect the next.
TEST(HostSimProgram, ARefusedFirstTimeLoginAsksTheEndpointAndTheReportSaysWhatItGave) {
    struct Case {
        const char* name;
        // An "env:" prefix marks a variable: "env:PELLORA_HOST_SIM=login=0" loses those four
        // characters and goes before the program; other text is appended to its options.
        std::string hostSim;  // shell text before the program, or its option
        std::string body;
        // Compared as a whole object, so a missing or extra key in the report fails the case too.
        nlohmann::json login;
    };
    const Case cases[] = {
        {"refused, data false: stays on the login page",
         "--host-sim checkLog=0,login=0,loginDelay=0.2",
         R"({"data":false})",
         {{"result", nullptr}, {"enteredMain", false}, {"endpoint", "false"}}},
        {"refused by the variable, data true: enters without a login",
         "env:PELLORA_HOST_SIM=login=0",
         R"({"data":true})",
         {{"result", false}, {"enteredMain", true}, {"endpoint", "other"}}},
        {"logged in: no check",
         "--host-sim login=1",
         R"({"data":false})",
         {{"result", true}, {"enteredMain", true}, {"endpoint", "none"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Must exist before env is built, which needs its Origin(), and stay alive until
        // RunProgram returns.
        LoginCheckServer endpoint(c.body, 200);
        const auto script = dir.path() / "login.txt";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program reads it. The click at 2.5 s leaves 1.5 s of the 4 s run; with
        // loginDelay=0.2 the refusal is due at about 2.7 s.
        std::ofstream(script) << "2.5 click btn_Login\n";
        std::string env = "PELLORA_LOGIN_CHECK_HOST=" + endpoint.Origin();
        std::string args =
            "--headless --device-sim --seconds 4 --input \"" + script.string() + "\" --report -";
        if (c.hostSim.starts_with("env:"))
            env += " " + c.hostSim.substr(4);
        else
            args += " " + c.hostSim;
        ProgramResult r = RunProgram(dir.path(), args, "", env);
        // Stops the whole test on a failed run, before the parser can throw on output that is not
        // JSON.
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json report = nlohmann::json::parse(r.out);
        EXPECT_EQ(report["services"]["login"], c.login);
    }
}

// A verification service that refuses the SDK guest login: two retries at once, then the no-network
// notice, in the interface's language.
TEST(HostSimProgram, AFailingVerificationShowsTheNoNetworkNotice) {
    struct Case {
        const char* args;
        nlohmann::json title;  // null: no notice
    };
    // The two long verify values differ only in their eleventh digit: with 0 there the notice
    // shows, with 1 it does not.
    const Case cases[] = {
        {"--host-sim verify=0 --lang en", "No network"},
        {"--host-sim verify=0000000000000 --lang zh", "网络未连接"},
        {"--host-sim verify=0000000000100 --lang en", nullptr},
        {"--lang en", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        ProgramResult r =
            RunProgram(dir.path(), std::string("--headless --device-sim --seconds 4 --report - ") + c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json report = nlohmann::json::parse(r.out);
        const nlohmann::json& ui = report["ui"];
        // The slashes belong to one key, not a nested path. A missing key yields null, which is
        // what the cases without a notice expect.
        EXPECT_EQ(ui["texts"].value("NotNetNotice/Card/txt_Title", nlohmann::json()), c.title);
        const bool shown =
            std::find(ui["visible"].begin(), ui["visible"].end(), "NotNetNotice") != ui["visible"].end();
        EXPECT_EQ(shown, !c.title.is_null());
        // Verified: the progress reaches 0.65; refused three times: it stays at 0.45.
        EXPECT_EQ(report["services"]["progress"].back(), c.title.is_null() ? 0.65 : 0.45);
    }
}

TEST(HostSimProgram, MalformedAnswersAreAUsageError) {
    TempDir dir;
    ProgramResult option = RunProgram(dir.path(), "--headless --device-sim --host-sim login=yes --frames 1");
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.err.find("'login=yes': an answer is 1, 0 or none"), std::string::npos) << option.err;
    ProgramResult env =
        RunProgram(dir.path(), "--headless --device-sim --frames 1", "", "PELLORA_HOST_SIM=loginDelay=x");
    EXPECT_EQ(env.status, 2);
    EXPECT_NE(env.err.find("a delay is a number of seconds"), std::string::npos) << env.err;
    // The value is well formed here, so the run succeeds and only the warning tells that it was
    // ignored.
    ProgramResult desktop = RunProgram(dir.path(), "--headless --host-sim login=0 --frames 1");
    EXPECT_EQ(desktop.status, 0);
    EXPECT_NE(desktop.err.find("--host-sim has no effect without --device-sim"), std::string::npos)
        << desktop.err;
}

}  // namespace
}  // namespace pellora::test
