// Runs that must not change: the report of each is kept in tests/fixtures/reports/NAME.json, and
// the same seed and input must write it again byte for byte. Work on the frame loop, physics
// queries or input that leaves play as it was keeps these passing; a change that alters play on
// purpose writes them again with PELLORA_WRITE_GOLDEN_REPORTS=1 (and the diff shows what changed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

const std::string kFixtures = PELLORA_TEST_FIXTURES;

struct GoldenRun {
    const char* name;
    std::string args;
};

TEST(GoldenReport, TheSameSeedAndInputWriteTheKeptReport) {
    const GoldenRun runs[] = {
        {"autoplay-seed11", "--again --autoplay --seconds 40 --seed 11"},
        {"autoplay-seed5", "--again --autoplay --seconds 120 --seed 5"},
        {"hold-and-drag", "--again --seed 2 --seconds 8 --input \"" + kFixtures + "/reports/hold-and-drag.txt\""},
        {"ui-session", "--seed 3 --seconds 17 --input \"" + kFixtures + "/ui/session.txt\""},
        {"device-session",
         "--device-sim --seed 3 --seconds 13 --input \"" + kFixtures + "/sessions/device-login-run.txt\""},
    };
    const bool write = std::getenv("PELLORA_WRITE_GOLDEN_REPORTS") != nullptr;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        TempDir dir;
        // The language is pinned: the test machine's locale must not change the labels.
        ProgramResult r = RunProgram(dir.path(), "--headless --lang en " + run.args + " --report -");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string golden = kFixtures + "/reports/" + run.name + ".json";
        if (write) {
            std::ofstream(golden, std::ios::binary) << r.out;
            continue;
        }
        const std::string kept = ReadText(golden);
        ASSERT_FALSE(kept.empty()) << "no kept report " << golden;
        // Whole reports are long: name the run and the file rather than print both.
        EXPECT_TRUE(r.out == kept) << "the report of '" << run.name << "' changed; diff it against " << golden;
    }
}

}  // namespace
}  // namespace pellora::test
