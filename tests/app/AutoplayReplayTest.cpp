// The bot plays the real game headless, and its taps, as an input script, replay the run exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(AutoplayReplay, TheBotsTapsReplayItsRunExactly) {
    TempDir dir;
    const std::string run = "--headless --again --seconds 40 --seed 11 --report - ";
    std::filesystem::create_directories(dir.path() / "bot");
    ProgramResult bot = RunProgram(dir.path() / "bot", run + "--autoplay");
    ASSERT_EQ(bot.status, 0) << bot.err;
    auto game = nlohmann::json::parse(bot.out)["game"];
    EXPECT_EQ(game["death"], "none");
    EXPECT_GE(game["hops"].get<int>(), 100);  // a hop cycle well under 0.4 s
    ASSERT_EQ(game["taps"].size(), game["hops"].get<size_t>());

    // Same seed and input (none but the bot's), same report.
    std::filesystem::create_directories(dir.path() / "again");
    ProgramResult again = RunProgram(dir.path() / "again", run + "--autoplay");
    EXPECT_EQ(again.out, bot.out);

    // A tap line at each recorded time, on that side's half of the screen.
    auto script = dir.path() / "taps.txt";
    {
        std::ofstream out(script);
        out << std::setprecision(17);
        for (const auto& tap : game["taps"])
            out << tap["time"].get<double>() << " tap " << (tap["side"] == "left" ? "0.25" : "0.75")
                << " 0.50\n";
    }
    std::filesystem::create_directories(dir.path() / "replay");
    ProgramResult replay = RunProgram(dir.path() / "replay", run + "--input \"" + script.string() + "\"");
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, bot.out);
}

}  // namespace
}  // namespace pellora::test
