/*
 * Checks that saving a record either replaces the whole file or leaves the old one, and that
 * reading reports a bad file by an exception. Write goes through a temporary file beside the
 * target, which takes its place at the end; a hook called at each step lets the tests throw or act
 * in the middle of a save. Many tests compare the folder listing as well, since a left-over
 * temporary file is as much a failure as a wrong record. Others cover stale temporary files,
 * concurrent writers and the numbered copies of damaged files.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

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
    // The hook is static and outlives the test, while the lambdas set here capture a test's locals
    // by reference. Left in place, it would run on dead variables during the next test's save.
    void TearDown() override { AtomicFile::SetFaultHook({}); }
    static GameData Record(std::int32_t diamonds) {
        GameData data;
        data.SetIsMusicOn(true);
        data.SetBestScoreArr(std::vector<std::int32_t>{3, 2, 1});
        data.SetSkinUnlocked(std::vector<bool>{true, false});
        data.SetDiamondCount(diamonds);
        return data;
    }
    // Directory order is unspecified, so the names are sorted to compare with a fixed list.
    // Upper-case letters sort before lower-case ones: "tmp-Locked" comes before "tmp-a1B2c3x".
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
        // Needs to succeed, so the hook is cleared after each failed save below; otherwise this
        // write would throw in the next round.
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

TEST_F(GameDataFileTest, ASuccessfulSaveRemovesOnlyStaleTemporaryFiles) {
    const auto old =
        fs::file_time_type::clock::now() - std::chrono::seconds(AtomicFile::kStaleTemporaryFileSeconds + 5);
    // Only the first name goes: it has the target's name, a six-character ending, an old time and
    // no lock. The others each miss one condition: "keep" is too short, "a1B2c3x" too long,
    // "Other.data" is another target, "Locked" is held by a lock and "Fresh1" is recent.
    for (const char* name :
         {"GameData.data.tmp-a1B2c3", "GameData.data.tmp-keep", "Other.data.tmp-a1B2c3",
          "GameData.data.tmp-a1B2c3x", "GameData.data.tmp-Locked", "GameData.data.tmp-Fresh1"}) {
        WriteRaw(folder / name, "left over");
        if (std::string(name) != "GameData.data.tmp-Fresh1") fs::last_write_time(folder / name, old);
    }
    fs::create_directory(folder / "GameData.data.tmp-Folder");  // not a file of ours
    fs::last_write_time(folder / "GameData.data.tmp-Folder", old);
    // An old file whose writer still holds it (a process stopped in the middle of a save).
    const int held = ::open((folder / "GameData.data.tmp-Locked").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so it conflicts with a lock taken through
    // another open of the file, even in the same process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    GameDataFile::Write(file, Record(10));
    ::close(held);
    EXPECT_EQ(Entries(),
              (std::vector<fs::path>{"GameData.data", "GameData.data.tmp-Folder", "GameData.data.tmp-Fresh1",
                                     "GameData.data.tmp-Locked", "GameData.data.tmp-a1B2c3x",
                                     "GameData.data.tmp-keep", "Other.data.tmp-a1B2c3"}));
}

// A writer stopped in the middle of a save long enough for its temporary file to look abandoned
// (a suspended process): another save's clean-up must leave that file alone while it is written.
TEST_F(GameDataFileTest, AnOldTemporaryFileWhoseWriterIsStillWritingSurvivesAnotherSavesCleanUp) {
    // The save inside the hook reaches HalfWritten too. The flag is set before that save starts,
    // so the hook returns at once there instead of nesting without end.
    bool interrupted = false;
    AtomicFile::SetFaultHook([&](AtomicFile::Step step) {
        if (step != AtomicFile::Step::HalfWritten || interrupted) return;
        interrupted = true;
        const auto old = fs::file_time_type::clock::now() -
                         std::chrono::seconds(AtomicFile::kStaleTemporaryFileSeconds + 5);
        for (const fs::path& name : Entries())
            if (name.string().starts_with("GameData.data.tmp-")) fs::last_write_time(folder / name, old);
        // This save completes first and puts record 1 in place. The outer one then resumes and
        // moves its own file over it, so 2 is the final count.
        GameDataFile::Write(file, Record(1));
    });
    EXPECT_NO_THROW(GameDataFile::Write(file, Record(2)));
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(GameDataFile::Read(file).GetDiamondCount(), 2);
    EXPECT_EQ(Entries(), std::vector<fs::path>{"GameData.data"});
}

TEST_F(GameDataFileTest, FourWritersSavingAtOnceNeverFailAndTheFileIsAlwaysReadable) {
    constexpr int kWriters = 4, kSaves = 60;
    GameDataFile::Write(file, Record(0));
    std::atomic<int> failures{0}, writersDone{0};
    std::string firstFailure;
    std::mutex failureMutex;
    // Called from several threads: the lock guards the message, and the count rises under it so
    // that just the first failure is kept.
    auto fail = [&](const std::string& what) {
        std::lock_guard lock(failureMutex);
        if (failures++ == 0) firstFailure = what;
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < kSaves; ++i) {
                try {
                    // With i below 60, w * 1000 + i differs for every save: writer 2 stores 2000
                    // to 2059.
                    GameDataFile::Write(file, Record(w * 1000 + i));
                } catch (const std::exception& e) {
                    fail(e.what());
                }
            }
            ++writersDone;
        });
    }
    int reads = 0;
    // Reads as long as a writer is at work, and at least once even when the writers finish before
    // the first pass.
    while (writersDone < kWriters || reads == 0) {
        try {
            GameDataFile::Read(file);
        } catch (const std::exception& e) {
            fail(std::string("read: ") + e.what());
        }
        ++reads;
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0) << firstFailure;
    EXPECT_EQ(Entries(), std::vector<fs::path>{"GameData.data"});
}

TEST_F(GameDataFileTest, ARecordTooLargeToReadBackIsRefusedAndNothingIsWritten) {
    GameData data = Record(1);
    // At four bytes each, kMaxSize / 4 scores fill the limit by themselves, so the rest of the
    // record takes it over.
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
    EXPECT_THROW(GameDataFile::Read(file), FormatError);  // oversized: read, and not a save
}

TEST_F(GameDataFileTest, KeepAsideGivesEachCopyItsOwnNameAndDropsTheOldestFirst) {
    WriteRaw(file.string() + ".bad", "from an earlier version");  // counts as the oldest copy
    WriteRaw(file.string() + ".bad-x", "not a copy of ours");
    // Three numbered copies stay after four rounds: the plain ".bad" and then ".bad-1" have made
    // room, while ".bad-x" is no numbered copy and is left alone.
    for (int i = 1; i <= 4; ++i) {
        WriteRaw(file, "damaged " + std::to_string(i));
        EXPECT_EQ(GameDataFile::KeepAside(file), folder / ("GameData.data.bad-" + std::to_string(i)));
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(Entries(), (std::vector<fs::path>{"GameData.data.bad-2", "GameData.data.bad-3",
                                                "GameData.data.bad-4", "GameData.data.bad-x"}));
    std::ifstream in(folder / "GameData.data.bad-4");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "damaged 4");

    // Numbers go on from the highest kept copy, and a name taken meanwhile is never replaced.
    fs::create_directory(folder / "GameData.data.bad-5");
    // The highest copy is 4, but the folder occupies 5, so the next free number is 6.
    WriteRaw(file, "damaged 6");
    EXPECT_EQ(GameDataFile::KeepAside(file), folder / "GameData.data.bad-6");
    EXPECT_TRUE(fs::is_directory(folder / "GameData.data.bad-5"));
    EXPECT_THROW(GameDataFile::KeepAside(file), IOError);  // nothing left to set aside
}

}  // namespace
}  // namespace pellora
