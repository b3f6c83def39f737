// The program from its start: a whole scripted session (from the login button on) ends where it should, and
// its recording replays into the same report, with the recorded frame lengths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

nlohmann::json RunProgram(const TempDir& dir, const std::string& args) {
    const auto data = dir.path() / "data";
    // Without this wipe the replay could start from the save the first run left behind, and the
    // two reports would differ.
    std::filesystem::remove_all(data);
    const auto report = dir.path() / "report.json";
    const std::string cmd = std::string("\"") + PELLORA_BINARY + "\" --headless --seed 3 --data-dir \"" +
                            data.string() + "\" --report \"" + report.string() + "\" " + args +
                            " 2>/dev/null";
    // A report from an earlier run in the same directory may still be there, so a failed run has
    // to stop here instead of handing back the old one.
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("failed: " + cmd);
    std::ifstream in(report);
    return nlohmann::json::parse(in);
}

TEST(SessionReplay, AWholeSessionEndsOnTheMenuAndItsRecordingReplaysIntoTheSameReport) {
    TempDir dir;
    const auto recording = dir.path() / "session.rec";
    const auto first = RunProgram(dir, "--seconds 17 --input \"" + FixtureDir("ui").string() +
                                           "/session.txt\" --record \"" + recording.string() + "\"");
    EXPECT_EQ(first["inputErrors"], 0);
    EXPECT_EQ(first["ui"]["visible"], nlohmann::json::array({"MainPanel"}))
        << "the reset reloaded to the menu";
    EXPECT_EQ(first["ui"]["clicks"], 12);
    EXPECT_EQ(first["game"]["saved"]["diamondCount"], 10);

    // The recording lies beside the data folder, so the wipe spares it. All of the JSON is
    // compared: a value that varied between runs would fail this.
    const auto replay = RunProgram(dir, "--seconds 17 --input \"" + recording.string() + "\"");
    EXPECT_EQ(replay, first);
}

TEST(SessionReplay, RecordedFrameLengthsReplaceTheFixedFrame) {
    TempDir dir;
    const auto script = dir.path() / "frames.txt";
    // Each line's time is the sum of the lengths before it. The temporary stream closes with this
    // statement, so the script is complete before the program starts.
    std::ofstream(script) << "0 frame 0.05\n0.05 frame 0.1\n0.15 frame 0.05\n";
    const auto report = RunProgram(dir, "--frames 5 --input \"" + script.string() + "\"");
    // The scripted frames give 0.2 s and the last two 1/60 s each, about 0.2333 s.
    EXPECT_NEAR(report["time"].get<double>(), 0.05 + 0.1 + 0.05 + 2.0 / 60, 1e-6)
        << "then the fixed frame again";
}

}  // namespace
}  // namespace pellora::test
