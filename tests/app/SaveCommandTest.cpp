/*
 * Feeds argument lists and input text to RunSaveCommand through string streams and checks the exit
 * status, the output and the error text it leaves. The record that `write` stores is also read
 * with GameDataFile, so that a mistake shared by `write` and `show` cannot hide behind a round
 * trip. Refusals come from one table of arguments, input and expected message. Many of its bad
 * records are edits of one valid JSON text, which leaves a single thing wrong in them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/SaveCommand.h"
#include "core/serialization/GameDataFile.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Every test has its own temporary folder. `file` only names a save in it: SetUp creates nothing
// there, so its presence later shows that a command wrote.
class SaveCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = temp.path();
        file = (folder / "GameData.data").string();
    }

    // Empties both streams first, so `out` and `err` hold the text of the latest run alone and
    // must be checked before the next call.
    int Run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return RunSaveCommand(args, in, out, err);
    }

    test::TempDir temp{"pellora-savecmd"};
    fs::path folder;
    std::string file;
    std::ostringstream out;
    std::ostringstream err;
};

// The configuration asset has six skins.
constexpr const char* kRecord =
    R"({"isFirstGame":false,"isMusicOn":true,"bestScoreArr":[50,20,30],"selectSkin":1,)"
    R"("skinUnlocked":[true,true,false,false,false,false],"diamondCount":7})";

// `value` is JSON text, not a plain string: "null" gives a null member and "-7" a number. The
// ordered type keeps a replaced member in its old position.
std::string With(const std::string& member, const std::string& value) {
    auto json = nlohmann::ordered_json::parse(kRecord);
    json[member] = nlohmann::ordered_json::parse(value);
    return json.dump();
}

TEST_F(SaveCommandTest, WriteThenShowRoundTripsTheSixMembersInFileOrder) {
    ASSERT_EQ(Run({"write", file}, kRecord), 0) << err.str();
    GameData data = GameDataFile::Read(file);
    EXPECT_EQ(data.GetBestScoreArr(), (std::vector<std::int32_t>{50, 20, 30}));
    EXPECT_EQ(data.GetDiamondCount(), 7);

    ASSERT_EQ(Run({"show", file}), 0) << err.str();
    // Same members and values, in file order.
    EXPECT_EQ(nlohmann::ordered_json::parse(out.str()).dump(), nlohmann::ordered_json::parse(kRecord).dump());
    EXPECT_EQ(err.str(), "");
}

// 2147483647 is the largest 32-bit signed value and must be accepted; one more is refused in the
// error table below.
TEST_F(SaveCommandTest, AbsentArraysAreNull) {
    const std::string input =
        R"({"isFirstGame":true,"isMusicOn":false,"bestScoreArr":null,"selectSkin":0,"skinUnlocked":null,)"
        R"("diamondCount":2147483647})";
    ASSERT_EQ(Run({"write", file}, input), 0) << err.str();
    ASSERT_EQ(Run({"show", file}), 0);
    EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::parse(input));
}

TEST_F(SaveCommandTest, ErrorsAreOneLineAndNonZeroAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string expected;  // part of the message
    };
    const std::string missing = (folder / "none.data").string();
    // Refused without waiting for a writer that never comes.
    const std::string pipe = (folder / "pipe.data").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<Case> cases = {
        {{}, "", "usage:"},
        {{"show"}, "", "usage:"},
        {{"erase", file}, "", "usage:"},
        {{"show", missing}, "", "No such file"},
        {{"show", pipe}, "", "cannot read " + pipe + ": not a regular file"},
        {{"show", "/dev/zero"}, "", "cannot read /dev/zero: not a regular file"},
        {{"write", file}, "{", "not valid JSON"},
        {{"write", file}, "[]", "one JSON object"},
        {{"write", file}, R"({"isFirstGame":false})", "\"isMusicOn\" is missing"},
        {{"write", file}, std::string(kRecord).insert(1, R"("extra":1,)"), "unknown member \"extra\""},
        {{"write", file},
         std::string(kRecord).insert(1, R"("ex\ntra\u001b[2J":1,)"),
         "unknown member \"ex\\ntra\\x1B[2J\""},
        {{"write", file},
         std::string(kRecord).replace(std::string(kRecord).find(":7}"), 2, ":2147483648"),
         "\"diamondCount\" must be a whole number"},
        {{"write", file},
         std::string(kRecord).replace(std::string(kRecord).find(":7}"), 2, ":1.5"),
         "\"diamondCount\" must be a whole number"},
        {{"write", file},
         std::string(kRecord).replace(std::string(kRecord).find("true,true"), 4, "1"),
         "\"skinUnlocked\"[0] must be true or false"},
        {{"write", file},
         std::string(kRecord).replace(std::string(kRecord).find("[50"), 1, "{"),
         "not valid JSON"},
        {{"write", (folder / "no" / "dir.data").string()}, kRecord, "cannot create"},
        // Values the game cannot play with: the member and its range, counts from the configuration asset.
        {{"write", file}, With("selectSkin", "6"), "\"selectSkin\" must be from 0 to 5, one of the 6 skins"},
        {{"write", file}, With("selectSkin", "-1"), "\"selectSkin\" must be from 0 to 5"},
        {{"write", file},
         With("diamondCount", "-7"),
         "\"diamondCount\" must be from 0 to 2147483647 (it is -7)"},
        {{"write", file}, With("skinUnlocked", "null"), "\"skinUnlocked\" must hold from 6 to 4096 flags"},
        {{"write", file}, With("skinUnlocked", "[true]"), "(it holds 1)"},
        {{"write", file},
         With("skinUnlocked", "[false,true,true,true,true,true]"),
         "its first flag is false"},
        {{"write", file}, With("bestScoreArr", "[1]"), "\"bestScoreArr\" must hold from 3 to 4096 scores"},
        {{"write", file},
         With("bestScoreArr",
              [] {
                  // One element and 299999 more make 300000 in about 600 KB of text. That is under
                  // the 4194304-byte input limit, so the count is refused and not the size.
                  std::string many = "[1";
                  for (int i = 1; i < 300000; ++i) many += ",1";
                  return many + "]";
              }()),
         "\"bestScoreArr\" must hold from 3 to 4096 scores (it holds 300000)"},
        // Refused by its size before it is parsed (a parsed tree is many times its text).
        {{"write", file},
         std::string(4 * GameDataFile::kMaxSize, ' ') + kRecord,
         "the input is larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.args, c.input), 0) << c.expected;
        const std::string message = err.str();
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // The first newline must also be the last character, so the message is exactly one
        // finished line.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_EQ(out.str(), "");
    }
    // The `write` cases aimed at `file` have all run by now, so one check covers them.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SaveCommandTest, ShowNamesTheFileOfADamagedSave) {
    std::ofstream(file) << "garbage";
    EXPECT_EQ(Run({"show", file}), 1);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(err.str().rfind("pellora save show: " + file + ": ", 0), 0u) << err.str();
}

}  // namespace
}  // namespace pellora
