// The program on the simulated phone, from launch through the login button to a finished run and
// back to the menu, read from its report.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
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
    // The script path is quoted so that a space in it does not split the argument. "--report -"
    // sends the report to standard output, which is parsed from r.out below.
    ProgramResult r = RunProgram(
        dir.path(), "--headless --device-sim --seed 3 --seconds 13 --input \"" + script + "\" --report -");
    // ASSERT, not EXPECT: a failed run may print no JSON, and parse would then throw before r.err
    // is shown.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(report["inputErrors"], 0);
    const auto& s = report["services"];
    EXPECT_EQ(s["progress"], nlohmann::ordered_json::parse("[0.15, 0.3, 0.45, 0.65]"));
    // ordered_json keeps keys in sequence and compares them that way, so the order of result,
    // enteredMain and endpoint counts too.
    EXPECT_EQ(s["login"],
              nlohmann::ordered_json::parse(R"({"result":true,"enteredMain":true,"endpoint":"none"})"));
    EXPECT_EQ(s["scenes"], nlohmann::ordered_json::parse(R"(["Login","Main","Main"])"))
        << "home reloads Main";
    EXPECT_EQ(s["interstitials"],
              nlohmann::ordered_json::parse(R"([{"placement":"interstitial_gameover","callbackType":3}])"));
    std::vector<std::string> methods;
    for (const auto& call : s["hostCalls"]) methods.push_back(call["method"]);
    // Only the first and last host calls are pinned; those between them are free to change.
    EXPECT_EQ(methods.front(), "checkLog");
    EXPECT_EQ(methods.back(), "login");
    EXPECT_EQ(s["hostCalls"].back()["args"],
              nlohmann::ordered_json::parse(R"(["<com.pellora.game.MainActivity>","2131492864","Pellora"])"));
    EXPECT_NE(std::find(s["overlay"].begin(), s["overlay"].end(), "SetNextAdTimeSetCD"), s["overlay"].end());
    EXPECT_EQ(report["ui"]["visible"], nlohmann::ordered_json::parse(R"(["MainPanel"])"));
    const auto& best = report["game"]["saved"]["bestScoreArr"];
    EXPECT_GT(*std::max_element(best.begin(), best.end()), 0) << "the run's score was saved";
}

TEST(SDKMgrSession, APhoneSessionLogsInWhileAnotherProcessHoldsThePreferenceStore) {
    TempDir dir;
    // The store as a second copy of the game leaves it: in WAL mode, with its write lock held.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    // The order matters. The journal mode cannot change inside a transaction, and the table is
    // committed before BEGIN IMMEDIATE takes the write lock. The INSERT stays uncommitted, so
    // other connections can read the table but see no 'theirs' row, and they cannot write.
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
          "BEGIN IMMEDIATE", "INSERT INTO prefs VALUES ('theirs', 1)"}) {
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // program starts.
    std::ofstream(dir.path() / "login.txt") << "2.5 click btn_Login\n";
    ProgramResult r = RunProgram(dir.path(), "--headless --device-sim --seed 3 --seconds 5 --input \"" +
                                                 (dir.path() / "login.txt").string() + "\" --report -");
    // The lock is held until the program has ended. Closing comes before the next ASSERT, whose
    // early return would skip it.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(report["services"]["login"]["result"], true) << r.err;
    EXPECT_EQ(report["services"]["login"]["enteredMain"], true) << r.err;
    EXPECT_EQ(report["ui"]["visible"], nlohmann::ordered_json::parse(R"(["MainPanel"])"));
    // No error reached a host-message handler, a timed routine or a frame: only the store's own notes.
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("[error]") || line.starts_with("pellora: error")) {
            EXPECT_TRUE(line.starts_with("[error] PlayerPrefs: ")) << line;
        }
    }
    const auto told = r.err.find("PlayerPrefs: cannot write");
    EXPECT_NE(told, std::string::npos) << r.err;
    // If the first search found nothing, told + 1 wraps from npos to 0 and this search finds
    // nothing either, so only the check above fails.
    EXPECT_EQ(r.err.find("PlayerPrefs: cannot write", told + 1), std::string::npos) << "said once: " << r.err;
}

}  // namespace
}  // namespace pellora::test
