#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/serialization/AtomicFile.h"
#include "core/serialization/GameDataFile.h"
#include "core/serialization/GameDataSerializer.h"
#include "platform/engine/Errors.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

class GameDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = temp.path();
        file = folder / "GameData.data";
    }
    void TearDown() override { AtomicFile::SetFaultHook({}); }
    static GameData Record(std::int32_t diamonds) {
        GameData data;
        data.SetIsMusicOn(true);
        data.SetBestScoreArr(std::vector<std::int32_t>{3, 2, 1});
        data.SetSkinUnlocked(std::vector<bool>{true, false});
        data.SetDiamondCount(diamonds);
        return data;
    }
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    void WriteRaw(const fs::path& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }

    test::TempDir temp{"pellora-savefile"};
    fs::path folder;
    fs::path file;
};

TEST_F(GameDataFileTest, WritesAndReadsTheRecordAndReplacesTheWholeFile) {
    WriteRaw(file, std::string(5000, 'x'));  // longer than any record: nothing of it may remain
    GameDataFile::Write(file, Record(10));
    EXPECT_EQ(GameDataFile::Read(file), Record(10));
    EXPECT_EQ(fs::file_size(file), GameDataSerializer::Serialize(Record(10)).size());
    EXPECT_EQ(Entries(), std::vector<fs::path>{"GameData.data"});
}

TEST_F(GameDataFileTest, AFailureAtAnyStepLeavesThePreviousFileAndNoTemporaryFile) {
    for (auto failAt : {AtomicFile::Step::TempCreated, AtomicFile::Step::HalfWritten,
                        AtomicFile::Step::Written, AtomicFile::Step::Synced}) {
        GameDataFile::Write(file, Record(10));
        AtomicFile::SetFaultHook([&](AtomicFile::Step step) {
            if (step == failAt) throw IOError("No space left on device");
        });
        EXPECT_THROW(GameDataFile::Write(file, Record(99)), IOError);
        AtomicFile::SetFaultHook({});
        EXPECT_EQ(GameDataFile::Read(file), Record(10)) << static_cast<int>(failAt);
        EXPECT_EQ(Entries(), std::vector<fs::path>{"GameData.data"}) << static_cast<int>(failAt);
    }
}

TEST_F(GameDataFileTest, AFailedRenameLeavesThePreviousFileAndNoTemporaryFile) {
    // A non-empty folder under the target's name: the temporary file is written but cannot take its place.
    const fs::path blocked = folder / "Blocked.data";
    fs::create_directories(blocked / "x");
    EXPECT_THROW(GameDataFile::Write(blocked, Record(1)), IOError);
    EXPECT_EQ(Entries(), std::vector<fs::path>{"Blocked.data"});
}

TEST_F(GameDataFileTest, ASuccessfulSaveRemovesTemporaryFilesLeftByKilledSaves) {
    for (const char* name : {"GameData.data.tmp-a1B2c3", "GameData.data.tmp-keep", "Other.data.tmp-a1B2c3",
                             "GameData.data.tmp-a1B2c3x"}) {
        WriteRaw(folder / name, "left over");
    }
    fs::create_directory(folder / "GameData.data.tmp-Folder");  // not a file of ours
    GameDataFile::Write(file, Record(10));
    EXPECT_EQ(Entries(), (std::vector<fs::path>{"GameData.data", "GameData.data.tmp-Folder",
                                                "GameData.data.tmp-a1B2c3x", "GameData.data.tmp-keep",
                                                "Other.data.tmp-a1B2c3"}));
}

TEST_F(GameDataFileTest, ARecordTooLargeToReadBackIsRefusedAndNothingIsWritten) {
    GameData data = Record(1);
    data.SetBestScoreArr(std::vector<std::int32_t>(GameDataFile::kMaxSize / 4, 7));
    EXPECT_THROW(GameDataFile::Write(file, data), FormatError);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(GameDataFileTest, WriteIntoAMissingFolderFailsCleanly) {
    EXPECT_THROW(GameDataFile::Write(folder / "gone" / "GameData.data", Record(1)), IOError);
}

TEST_F(GameDataFileTest, ReadErrorsAreIOOrFormatErrors) {
    EXPECT_THROW(GameDataFile::Read(file), IOError);    // missing
    EXPECT_THROW(GameDataFile::Read(folder), IOError);  // a folder
    WriteRaw(file, "not a save");
    EXPECT_THROW(GameDataFile::Read(file), FormatError);
    WriteRaw(file, std::string(GameDataFile::kMaxSize + 1, '\0'));
    EXPECT_THROW(GameDataFile::Read(file), IOError);  // oversized: refused before parsing
}

TEST_F(GameDataFileTest, KeepAsideReplacesAnOlderBadFile) {
    WriteRaw(file.string() + ".bad", "older");
    WriteRaw(file, "damaged");
    EXPECT_EQ(GameDataFile::KeepAside(file), folder / "GameData.data.bad");
    EXPECT_FALSE(fs::exists(file));
    std::ifstream in(folder / "GameData.data.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "damaged");
    EXPECT_THROW(GameDataFile::KeepAside(file), IOError);
}

}  // namespace
}  // namespace pellora
