// The program on the simulated phone, from launch through the login button to a finished run and
// back to the menu, read from its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(SDKMgrSession, APhoneSessionLogsInPlaysARunSeesItsInterstitialAndGoesHome) {
    TempDir dir;
    const std::string script = (FixtureDir("sessions") / "device-login-run.txt").string();
    ProgramResult r = RunProgram(
        dir.path(), "--headless --device-sim --seed 3 --seconds 13 --input \"" + script + "\" --report -");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(report["inputErrors"], 0);
    const auto& s = report["services"];
    EXPECT_EQ(s["progress"], nlohmann::ordered_json::parse("[0.15, 0.3, 0.45, 0.65]"));
    EXPECT_EQ(s["login"],
              nlohmann::ordered_json::parse(R"({"result":true,"enteredMain":true,"endpoint":"none"})"));
    EXPECT_EQ(s["scenes"], nlohmann::ordered_json::parse(R"(["Login","Main","Main"])"))
        << "home reloads Main";
    EXPECT_EQ(s["interstitials"],
              nlohmann::ordered_json::parse(R"([{"placement":"interstitial_gameover","callbackType":3}])"));
    std::vector<std::string> methods;
    for (const auto& call : s["hostCalls"]) methods.push_back(call["method"]);
    EXPECT_EQ(methods.front(), "checkLog");
    EXPECT_EQ(methods.back(), "login");
    EXPECT_EQ(s["hostCalls"].back()["args"],
              nlohmann::ordered_json::parse(R"(["<com.pellora.game.MainActivity>","2131492864","Pellora"])"));
    EXPECT_NE(std::find(s["overlay"].begin(), s["overlay"].end(), "SetNextAdTimeSetCD"), s["overlay"].end());
    EXPECT_EQ(report["ui"]["visible"], nlohmann::ordered_json::parse(R"(["MainPanel"])"));
    const auto& best = report["game"]["saved"]["bestScoreArr"];
    EXPECT_GT(*std::max_element(best.begin(), best.end()), 0) << "the run's score was saved";
}

}  // namespace
}  // namespace pellora::test
