/*
 * Loads the main scene over prepared save files and checks how GameManager reads, mends, plays on
 * and saves the stored progress. Many tests take the same path: write a file, load the scene,
 * change something through the manager, then compare memory, the file and the log. A hook on the
 * file steps counts saves and injects failures, and a sink collects the log lines. The data path,
 * hook, sink and restart flag are process-wide, so the fixture sets them before a scene loads and
 * resets them afterwards. The last tests follow the run's own counters, which broadcast events
 * drive and which are not saved.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameManager.h"
#include "core/GoldenGameData.h"
#include "core/serialization/AtomicFile.h"
#include "core/serialization/GameDataFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;
using Scores = std::vector<std::int32_t>;
using Flags = std::vector<bool>;

Bytes FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Music off, skin 1 and 55 diamonds all differ from the defaults (on, 0 and 10), so a test can
// tell loaded values from defaults. The first-game flag is left as GameData constructs it; a test
// that needs it set does so itself.
GameData Stored(Scores scores, Flags flags, std::int32_t diamonds = 55) {
    GameData data;
    data.SetIsMusicOn(false);
    data.SetBestScoreArr(std::move(scores));
    data.SetSelectSkin(1);
    data.SetSkinUnlocked(std::move(flags));
    data.SetDiamondCount(diamonds);
    return data;
}

// The main scene of the fixture holds one GameManager; its configuration asset has three skins.
class GameManagerTest : public EngineTest {
protected:
    GameManagerTest() : EngineTest("core") {}

    // The data path has to be set before LoadMain, because the manager reads its save file while
    // the scene loads.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetPersistentDataPath(dataDir.path());
        GameData::IsAgainGame = false;
        // Serves two purposes, failure and counting. An empty failAt equals no step, so nothing
        // fails by default. When it matches, the throw comes before the count, so a save that
        // fails at Synced is not counted. Files a test writes directly with GameDataFile pass
        // through here too.
        AtomicFile::SetFaultHook([this](AtomicFile::Step step) {
            if (step == failAt)
                throw IOError(step == AtomicFile::Step::ReadOpened ? "Input/output error"
                                                                   : "No space left on device");
            if (step == AtomicFile::Step::Synced) ++saves;
        });
        Debug::SetSink([this](const std::string& level, const std::string& message) {
            logs.push_back(level + ": " + message);
        });
    }
    // The hook and the sink are static and capture this fixture, so they must be gone before it is
    // destroyed. They are dropped after the engine has shut down, so they still serve anything
    // that happens on the way.
    void TearDown() override {
        EngineTest::TearDown();
        EventCenter::Clear();
        AtomicFile::SetFaultHook({});
        Debug::SetSink({});
        GameData::IsAgainGame = false;
        Application::SetPersistentDataPath({});
    }

    // A second call replaces the manager, so a reference from an earlier call must not be used
    // after it. `saves` is cleared after the load: neither the test's own preparation nor the
    // defaults written when there is no file are counted, only what follows.
    GameManager& LoadMain() {
        engine->LoadSceneNow("Main");
        saves = 0;
        return *GameManager::Instance;
    }
    fs::path File() const { return dataDir.path() / "GameData.data"; }
    // Reads the file afresh on each call, so it shows what was saved and not the manager's working
    // copy. It throws when the file is missing or damaged.
    GameData OnDisk() const { return GameDataFile::Read(File()); }
    bool Logged(const std::string& part) const {
        for (const auto& line : logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TempDir dataDir;
    int saves = 0;
    std::optional<AtomicFile::Step> failAt;
    std::vector<std::string> logs;
};

TEST_F(GameManagerTest, NoFileStartsOnTheDefaultsAndWritesThemByteForByte) {
    GameManager& gm = LoadMain();
    EXPECT_TRUE(gm.GetIsMusicOn());
    EXPECT_EQ(gm.GetScoreArr(), (Scores{0, 0, 0}));
    EXPECT_EQ(gm.GetCurrentSelectedSkin(), 0);
    EXPECT_TRUE(gm.GetSkinUnlocked(0));
    EXPECT_FALSE(gm.GetSkinUnlocked(2));
    EXPECT_EQ(gm.GetAllDiamond(), 10);
    EXPECT_EQ(FileBytes(File()), GoldenDefaults());
    EXPECT_FALSE(fs::exists(File().string() + ".bad"));
}

TEST_F(GameManagerTest, StoredProgressIsLoadedWithoutRewritingTheFile) {
    GameDataFile::Write(File(), Stored({50, 20, 10}, {true, true, false}));
    const Bytes before = FileBytes(File());
    GameManager& gm = LoadMain();
    EXPECT_FALSE(gm.GetIsMusicOn());
    EXPECT_EQ(gm.GetCurrentSelectedSkin(), 1);
    EXPECT_TRUE(gm.GetSkinUnlocked(1));
    EXPECT_EQ(gm.GetAllDiamond(), 55);
    EXPECT_EQ(gm.GetBestScore(), 50);
    EXPECT_EQ(FileBytes(File()), before);
}

TEST_F(GameManagerTest, StoredValuesTheGameCannotUseAreMendedWithOneWarningPerMember) {
    auto count = [](int n, auto value) {
        return std::vector<decltype(value)>(static_cast<std::size_t>(n), value);
    };
    // Ascending scores from 0 to 4999. Cutting them to 4096 must keep the highest, as the expected
    // top is 4999, 4998, 4997; keeping the first 4096 would make 4095 the best.
    Scores manyScores(5000);
    for (std::size_t i = 0; i < manyScores.size(); ++i) manyScores[i] = static_cast<std::int32_t>(i);
    // The stored values come first, then what the manager must report after loading. `warned`
    // lists the member names in the order of their warnings; empty means that nothing was mended.
    struct Case {
        const char* what;
        GameData::ScoreArray scores;
        GameData::FlagArray flags;
        std::int32_t skin, diamonds;
        Scores expectedTop;  // the three the ranking shows
        std::size_t expectedScoreCount;
        Flags expectedFirstFlags;
        std::size_t expectedFlagCount;
        std::int32_t expectedSkin, expectedDiamonds;
        std::vector<std::string> warned;
    };
    // With three skins, valid indexes are 0 to 2. Index 9 is brought to 2 when that skin is owned
    // and to 0 when it is not; -1 becomes 0. The first flag is forced to true, so skin 0 can
    // always be the fallback. A debt of -49 becomes 0, and missing scores are filled with zeros:
    // {7} gives {7, 0, 0}.
    const std::vector<Case> cases = {
        {"short arrays",
         Scores{7},
         Flags{true},
         1,
         55,
         {7, 0, 0},
         3,
         {true, false, false},
         3,
         1,
         55,
         {"bestScoreArr", "skinUnlocked"}},
        {"no arrays",
         std::nullopt,
         std::nullopt,
         0,
         55,
         {0, 0, 0},
         3,
         {true, false, false},
         3,
         0,
         55,
         {"bestScoreArr", "skinUnlocked"}},
        {"empty arrays, all false",
         Scores{},
         Flags{false, false, false},
         0,
         0,
         {0, 0, 0},
         3,
         {true, false, false},
         3,
         0,
         0,
         {"bestScoreArr", "skinUnlocked"}},
        {"index past the end, debt",
         Scores{50, 20, 10},
         Flags{true, true, true},
         9,
         -49,
         {50, 20, 10},
         3,
         {true, true, true},
         3,
         2,
         0,
         {"selectSkin", "diamondCount"}},
        // The nearest skin is not owned: the first one, which always is.
        {"index past the end, that skin not owned",
         Scores{50, 20, 10},
         Flags{true, false, false},
         9,
         5,
         {50, 20, 10},
         3,
         {true, false, false},
         3,
         0,
         5,
         {"selectSkin"}},
        {"index past the end, flags too short to own it",
         Scores{50, 20, 10},
         Flags{true},
         9,
         5,
         {50, 20, 10},
         3,
         {true, false, false},
         3,
         0,
         5,
         {"selectSkin", "skinUnlocked"}},
        {"negative index",
         Scores{50, 20, 10},
         Flags{true, false, false},
         -1,
         5,
         {50, 20, 10},
         3,
         {true, false, false},
         3,
         0,
         5,
         {"selectSkin"}},
        // Longer than this version needs: kept as stored, for a newer version with more skins.
        {"longer arrays",
         Scores{1, 2, 3, 4, 5},
         Flags{true, false, true, true, false, true},
         2,
         5,
         {5, 4, 3},
         5,
         {true, false, true},
         6,
         2,
         5,
         {}},
        {"huge arrays",
         manyScores,
         count(5000, true),
         0,
         5,
         {4999, 4998, 4997},
         4096,
         {true, true, true},
         4096,
         0,
         5,
         {"bestScoreArr", "skinUnlocked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored takes plain vectors and cannot express an absent array, so the optional ones are
        // set afterwards.
        GameData data = Stored({}, {});
        data.SetBestScoreArr(c.scores);
        data.SetSkinUnlocked(c.flags);
        data.SetSelectSkin(c.skin);
        data.SetDiamondCount(c.diamonds);
        GameDataFile::Write(File(), data);
        logs.clear();
        GameManager& gm = LoadMain();

        const Scores& scores = gm.GetScoreArr();
        EXPECT_EQ(Scores(scores.begin(), scores.begin() + 3), c.expectedTop);
        EXPECT_EQ(scores.size(), c.expectedScoreCount);
        EXPECT_EQ(gm.GetBestScore(), c.expectedTop.front());
        for (std::size_t i = 0; i < c.expectedFirstFlags.size(); ++i)
            EXPECT_EQ(gm.GetSkinUnlocked(static_cast<std::int32_t>(i)), c.expectedFirstFlags[i]) << i;
        // Finds the number of flags from outside: the last index is accepted and the one after it
        // throws. With 4096 flags these are 4095 and 4096.
        EXPECT_NO_THROW(gm.GetSkinUnlocked(static_cast<std::int32_t>(c.expectedFlagCount) - 1));
        EXPECT_THROW(gm.GetSkinUnlocked(static_cast<std::int32_t>(c.expectedFlagCount)), std::out_of_range);
        EXPECT_EQ(gm.GetCurrentSelectedSkin(), c.expectedSkin);
        EXPECT_EQ(gm.GetAllDiamond(), c.expectedDiamonds);

        std::vector<std::string> warned;
        for (const auto& line : logs) {
            if (!line.starts_with("warning: save file: ")) continue;
            // Cuts out the name between the first two quotes: from a line with "selectSkin" in it,
            // just selectSkin is left to compare.
            const auto open = line.find('"'), close = line.find('"', open + 1);
            warned.push_back(line.substr(open + 1, close - open - 1));
        }
        EXPECT_EQ(warned, c.warned) << ::testing::PrintToString(logs);

        // Loading alone writes nothing; the mended values go to the file with the next save.
        EXPECT_EQ(OnDisk().GetSelectSkin(), c.skin);
        // Changing one setting writes the whole record, and the mended arrays and skin go with it.
        gm.SetIsMusicOn(true);
        EXPECT_EQ(OnDisk().GetSkinUnlocked()->size(), c.expectedFlagCount);
        EXPECT_EQ(OnDisk().GetBestScoreArr()->size(), c.expectedScoreCount);
        EXPECT_EQ(OnDisk().GetSelectSkin(), c.expectedSkin);
    }
}

TEST_F(GameManagerTest, ADamagedFileIsKeptAsideUnderItsOwnNameAndTheGameStartsOnDefaults) {
    Bytes otherClass = GoldenDefaults();
    otherClass[17 + 6 + 62 + 6 + 7] = 'b';  // a record of class "GameDatb"
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"damaged", Bytes{0x00, 0x01, 0x02}},
        {"another class", otherClass},
        {"empty", Bytes{}},
        {"larger than any save", Bytes(GameDataFile::kMaxSize + 1, 0)},
    };
    // The folder is not emptied between cases, so the copy numbers run on from 1 to 4.
    int copy = 0;
    for (const auto& [what, content] : cases) {
        // Opening for output truncates, so the good file left by the previous round is fully
        // replaced by this content.
        std::ofstream(File(), std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        logs.clear();
        GameManager& gm = LoadMain();
        EXPECT_EQ(gm.GetAllDiamond(), 10) << what;
        EXPECT_EQ(FileBytes(File()), GoldenDefaults()) << what;
        // Each copy keeps its own name: the earlier ones are not overwritten.
        const std::string aside = "GameData.data.bad-" + std::to_string(++copy);
        EXPECT_EQ(FileBytes(dataDir.path() / aside), content) << what;
        EXPECT_TRUE(Logged(aside)) << what;
        // Set aside once: the good file written after it is saved over, never set aside in turn.
        gm.UpdateAllDiamond(1);
        EXPECT_EQ(OnDisk().GetDiamondCount(), 11) << what;
        EXPECT_FALSE(fs::exists(dataDir.path() / ("GameData.data.bad-" + std::to_string(copy + 1)))) << what;
    }
}

TEST_F(GameManagerTest, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    const std::string damaged = "damaged progress";
    std::ofstream(File(), std::ios::binary) << damaged;
    // Folders under every name the copy could take make the set-aside fail.
    auto block = [&](bool blocked) {
        for (int i = 1; i <= GameDataFile::kSetAsideAttempts; ++i) {
            const fs::path name = File().string() + ".bad-" + std::to_string(i);
            if (blocked)
                fs::create_directories(name);
            else
                fs::remove(name);
        }
    };
    block(true);
    GameManager& gm = LoadMain();
    // Each of these setters would normally save. Both must hold back while the damaged file cannot
    // be moved, since writing would destroy the progress that might still be recovered from it.
    gm.SetIsMusicOn(false);
    gm.UpdateAllDiamond(5);
    EXPECT_EQ(gm.GetAllDiamond(), 15);  // the game goes on in memory
    std::ifstream in(File(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(Logged("not saved"));

    // Once the way is clear, the next save sets the file aside first and then writes.
    block(false);
    gm.UpdateAllDiamond(1);
    std::ifstream aside(File().string() + ".bad-1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
    // 10 + 5 + 1: the five diamonds and the music setting from the refused saves were kept in
    // memory and are written now.
    EXPECT_EQ(OnDisk().GetDiamondCount(), 16);
    EXPECT_FALSE(OnDisk().GetIsMusicOn());
}

TEST_F(GameManagerTest, AFileThatCannotBeReadStaysInPlaceAndPlayGoesOnInMemory) {
    struct Case {
        const char* what;
        std::function<void()> make;  // makes the save file unreadable
        std::function<void()> mend;  // makes it readable again
    };
    const GameData progress = Stored({50, 20, 10}, {true, true, false}, 77);
    // `make` runs when a good file is already in place. `mend` must undo it fully, failAt
    // included, because the check after it and the next round need a working file again.
    std::vector<Case> cases = {
        // Works for every user, root included: a folder opens but cannot be read.
        {"a folder",
         [&] {
             fs::remove(File());
             fs::create_directories(File() / "x");
         },
         [&] {
             fs::remove_all(File());
             GameDataFile::Write(File(), progress);
         }},
        {"an I/O error", [&] { failAt = AtomicFile::Step::ReadOpened; }, [&] { failAt.reset(); }},
        // A pipe without a writer would hold the start forever if it were opened for a blocking read.
        {"a pipe",
         [&] {
             fs::remove(File());
             ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
         },
         [&] {
             fs::remove(File());
             GameDataFile::Write(File(), progress);
         }},
    };
    // Root can read files whatever their permission bits, so for root this case would not fail and
    // is left out.
    if (::geteuid() != 0) {
        cases.push_back({"no permission", [&] { fs::permissions(File(), fs::perms::none); },
                         [&] { fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write); }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(File());
        GameDataFile::Write(File(), progress);
        c.make();
        // Taken after make(), which may itself change the time; what follows must leave it alone.
        const auto before = fs::last_write_time(File());
        logs.clear();

        GameManager& gm = LoadMain();
        EXPECT_EQ(gm.GetAllDiamond(), 10) << "plays on the defaults";
        gm.UpdateAllDiamond(5);
        gm.SaveScore(30);
        EXPECT_EQ(saves, 0) << "never written over";
        EXPECT_EQ(fs::last_write_time(File()), before);
        // Loading again stands for a restart within the process. The file still cannot be read,
        // and the manager carries on with 10 + 5 diamonds and the score of 30 instead of fresh
        // defaults.
        GameManager& restarted = LoadMain();
        EXPECT_EQ(restarted.GetAllDiamond(), 15) << "a restart keeps the progress played in memory";
        EXPECT_EQ(restarted.GetBestScore(), 30);

        // Two loads and two refused saves have happened since the log was cleared, yet the message
        // must appear once in all.
        int told = 0;
        for (const auto& line : logs)
            told += line.starts_with("error: ") && line.find("kept in memory") != std::string::npos;
        EXPECT_EQ(told, 1) << "said once: " << ::testing::PrintToString(logs);
        EXPECT_FALSE(fs::exists(File().string() + ".bad-1")) << "not taken for damage";

        c.mend();
        // 77 is the count in the file; the 15 held in memory gives way to it.
        EXPECT_EQ(LoadMain().GetAllDiamond(), 77) << "once readable, the file is the progress again";
    }
}

TEST_F(GameManagerTest, ADataFolderRemovedWhileTheGameRunsIsCreatedAgainAtTheNextSave) {
    GameManager& gm = LoadMain();
    fs::remove_all(dataDir.path());
    logs.clear();
    // The first save recreates the folder and logs it, and the second finds it there, so two saves
    // give one message. The count goes from 10 to 12.
    gm.UpdateAllDiamond(1);
    gm.UpdateAllDiamond(1);
    EXPECT_EQ(OnDisk().GetDiamondCount(), 12);
    int told = 0;
    for (const auto& line : logs) told += line.find("was removed while the game ran") != std::string::npos;
    EXPECT_EQ(told, 1) << ::testing::PrintToString(logs);
}

TEST_F(GameManagerTest, AStoredFirstRunMarkerStartsOnDefaultsAndKeepsAnyProgressAside) {
    struct Case {
        const char* what;
        GameData stored;
        bool keptAside;
    };
    GameData defaults;
    defaults.SetIsMusicOn(false);  // a setting, not progress
    defaults.SetBestScoreArr(Scores{0, 0, 0});
    defaults.SetSkinUnlocked(Flags{true, false, false});
    defaults.SetDiamondCount(10);
    // The cases mark out what counts as progress: a single score that is not 0, even outside the
    // first place (527), or diamonds that differ from the default 10, where 11 is enough. Music
    // off and absent arrays do not count.
    const Case cases[] = {
        {"the defaults", defaults, false},
        {"no arrays at all", [] { GameData d; d.SetDiamondCount(10); return d; }(), false},
        {"scores, skins and diamonds", Stored({9, 9, 9}, {true, true, true}, 500), true},
        {"one best score", Stored({0, 527, 0}, {true, false, false}, 10), true},
        {"only diamonds", Stored({0, 0, 0}, {true, false, false}, 11), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied so that the copy, if there is one, is number 1 in each case.
        for (const auto& entry : fs::directory_iterator(dataDir.path())) fs::remove_all(entry.path());
        GameData data = c.stored;
        data.SetIsFirstGame(true);
        GameDataFile::Write(File(), data);
        const Bytes before = FileBytes(File());
        logs.clear();
        GameManager& gm = LoadMain();
        EXPECT_EQ(gm.GetAllDiamond(), 10);
        EXPECT_EQ(FileBytes(File()), GoldenDefaults());
        EXPECT_EQ(fs::exists(File().string() + ".bad-1"), c.keptAside);
        int warnings = 0;
        for (const auto& line : logs) warnings += line.starts_with("warning: ");
        EXPECT_EQ(warnings, c.keptAside ? 1 : 0) << ::testing::PrintToString(logs);
        if (!c.keptAside) continue;
        EXPECT_EQ(FileBytes(File().string() + ".bad-1"), before) << "the copy is the file as it was";
        EXPECT_TRUE(Logged("marks a first run but holds progress")) << ::testing::PrintToString(logs);
    }
}

TEST_F(GameManagerTest, SaveScoreKeepsTheThreeHighestAndTiesDoNotEnter) {
    struct Case {
        Scores stored;
        std::int32_t score;
        Scores storedAfter;  // as written, before any sorted read
        Scores sorted;
        bool saved;
    };
    // The stored scores are sorted first, and the lowest is replaced when the new one is higher.
    // {10, 50, 20} becomes {50, 20, 10}, and 60 takes the last place: {50, 20, 60} is written, and
    // the manager then returns {60, 50, 20}. A tie with the lowest, 10 against 10 or 0 against 0,
    // changes and saves nothing, while 0 beats -9.
    const std::vector<Case> cases = {
        {{50, 20, 10}, 30, {50, 20, 30}, {50, 30, 20}, true},
        {{50, 20, 10}, 10, {50, 20, 10}, {50, 20, 10}, false},
        {{50, 20, 10}, 5, {50, 20, 10}, {50, 20, 10}, false},
        {{0, 0, 0}, 0, {0, 0, 0}, {0, 0, 0}, false},
        {{10, 50, 20}, 60, {50, 20, 60}, {60, 50, 20}, true},
        {{-5, -1, -9}, 0, {-1, -5, 0}, {0, -1, -5}, true},
    };
    for (const Case& c : cases) {
        GameDataFile::Write(File(), Stored(c.stored, {true, false, false}));
        GameManager& gm = LoadMain();
        gm.SaveScore(c.score);
        EXPECT_EQ(saves, c.saved ? 1 : 0) << c.score;
        if (c.saved) {
            EXPECT_EQ(OnDisk().GetBestScoreArr(), c.storedAfter) << c.score;
        }
        EXPECT_EQ(gm.GetScoreArr(), c.sorted) << c.score;
        EXPECT_EQ(gm.GetBestScore(), c.sorted.front());
    }
}

TEST_F(GameManagerTest, EverySetterSavesOnceAndTheValuesSurviveAReload) {
    GameManager& gm = LoadMain();
    gm.UpdateAllDiamond(90);
    EXPECT_EQ(saves, 1);
    gm.UpdateAllDiamond(-30);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(gm.GetAllDiamond(), 70);
    gm.SetSkinUnloacked(2);
    gm.SetSelectedSkin(2);
    gm.SetIsMusicOn(false);
    // Two diamond updates, the unlock, the selection and the music setting: five calls, five
    // saves. The rejected indexes below must not add a sixth.
    EXPECT_EQ(saves, 5);
    EXPECT_THROW(gm.SetSkinUnloacked(3), std::out_of_range);
    EXPECT_THROW(gm.SetSkinUnloacked(-1), std::out_of_range);
    EXPECT_EQ(saves, 5);

    GameManager& again = LoadMain();
    EXPECT_EQ(again.GetAllDiamond(), 70);
    EXPECT_TRUE(again.GetSkinUnlocked(2));
    EXPECT_EQ(again.GetCurrentSelectedSkin(), 2);
    EXPECT_FALSE(again.GetIsMusicOn());

    again.UpdateAllDiamond(-100);  // the shop checks the balance; the total itself may go below zero
    EXPECT_EQ(again.GetAllDiamond(), -30);
    // -30 plus INT32_MIN lies 30 below the 32-bit range, so the sum has to be limited before it is
    // stored.
    again.UpdateAllDiamond(INT32_MIN);
    EXPECT_EQ(again.GetAllDiamond(), INT32_MIN);  // held at the limit, not wrapped round
}

TEST_F(GameManagerTest, ResetRestoresTheDefaultsOnDiskAndLeavesTheRunAlone) {
    GameDataFile::Write(File(), Stored({50, 20, 10}, {true, true, true}, 999));
    GameManager& gm = LoadMain();
    gm.IsGameStarted = true;
    // Gives the run a score of 1, which the reset must keep: it concerns stored progress, not the
    // counters of the current run.
    EventCenter::Broadcast(EventDefine::AddScore);
    gm.ResetData();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(FileBytes(File()), GoldenDefaults());
    EXPECT_EQ(gm.GetAllDiamond(), 10);
    EXPECT_EQ(gm.GetGameScore(), 1);
    EXPECT_TRUE(gm.IsGameStarted);
}

TEST_F(GameManagerTest, AFailedSaveIsLoggedAndLeavesTheOldFileAndTheWorkingCopy) {
    GameManager& gm = LoadMain();
    failAt = AtomicFile::Step::HalfWritten;
    EXPECT_NO_THROW(gm.UpdateAllDiamond(5));
    EXPECT_EQ(gm.GetAllDiamond(), 15);
    EXPECT_TRUE(Logged("No space left on device"));
    EXPECT_EQ(FileBytes(File()), GoldenDefaults());
    failAt.reset();
    // 10 + 5 + 5: this save also carries the five diamonds whose own save failed, since the
    // working copy kept them.
    gm.UpdateAllDiamond(5);
    EXPECT_EQ(OnDisk().GetDiamondCount(), 20);
}

// Collects the values sent with the two update events, in order, so the test sees each broadcast
// and not just the last total.
struct BusProbe {
    std::vector<int> scores;
    std::vector<int> diamonds;
    void OnScore(int s) { scores.push_back(s); }
    void OnDiamonds(int d) { diamonds.push_back(d); }
};

TEST_F(GameManagerTest, ScoreCountsOnlyInARunningGameAndDiamondsAlways) {
    GameManager& gm = LoadMain();
    BusProbe probe;
    EventCenter::AddListener(EventDefine::UpdateScoreText, CallBack<int>(&probe, &BusProbe::OnScore));
    EventCenter::AddListener(EventDefine::UpdateDiamondText, CallBack<int>(&probe, &BusProbe::OnDiamonds));

    auto score = [&] { EventCenter::Broadcast(EventDefine::AddScore); };
    auto diamond = [&] { EventCenter::Broadcast(EventDefine::AddDiamond); };
    // Scores count after the start, outside a pause and before the end: calls 2, 3 and 5 of the
    // six. The three diamonds arrive in the menu, during the pause and after the end, and all of
    // them count.
    score();  // menu
    diamond();
    gm.IsGameStarted = true;
    score();
    score();
    gm.IsPause = true;
    score();
    diamond();
    gm.IsPause = false;
    score();
    gm.IsGameOver = true;
    score();
    diamond();

    EXPECT_EQ(gm.GetGameScore(), 3);
    EXPECT_EQ(probe.scores, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gm.GetGameDiamond(), 3);
    EXPECT_EQ(probe.diamonds, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(saves, 0) << "run counters are not saved progress";
}

TEST_F(GameManagerTest, PlayerMoveSetsTheFlagAndASecondOneChangesNothing) {
    GameManager& gm = LoadMain();
    EXPECT_FALSE(gm.PlayerIsMove);
    EventCenter::Broadcast(EventDefine::PlayerMove);
    EXPECT_TRUE(gm.PlayerIsMove);
    EventCenter::Broadcast(EventDefine::PlayerMove);
    EXPECT_TRUE(gm.PlayerIsMove);
    EXPECT_FALSE(gm.IsGameStarted);
    EXPECT_EQ(gm.GetGameScore(), 0);
}

TEST_F(GameManagerTest, ARestartedRunBeginsStartedWithFreshCountersAndOneSetOfListeners) {
    GameManager& first = LoadMain();
    first.IsGameStarted = true;
    EventCenter::Broadcast(EventDefine::AddScore);
    EventCenter::Broadcast(EventDefine::AddDiamond);
    first.IsGameOver = true;

    // Static, so it survives the scene change and tells the next manager to begin with the game
    // already started.
    GameData::IsAgainGame = true;
    GameManager& second = LoadMain();
    // Only the addresses are compared, because `first` refers to an object that the reload has
    // replaced.
    EXPECT_NE(&first, &second);
    EXPECT_TRUE(second.IsGameStarted);
    EXPECT_FALSE(second.IsGameOver || second.IsPause || second.PlayerIsMove);
    EXPECT_EQ(second.GetGameScore(), 0);
    EXPECT_EQ(second.GetGameDiamond(), 0);
    EventCenter::Broadcast(EventDefine::AddScore);
    EXPECT_EQ(second.GetGameScore(), 1) << "the old object's listener went with it";

    GameData::IsAgainGame = false;
    EXPECT_FALSE(LoadMain().IsGameStarted);
}

TEST_F(GameManagerTest, DestroyingTheGameStateRemovesItsListenersAndEmptiesInstance) {
    LoadMain();
    DestroyImmediate(&GameManager::Instance->gameObject());
    // Instance becomes empty once its object is destroyed, and using it then throws instead of
    // reaching a dead object.
    EXPECT_TRUE(GameManager::Instance.IsEmpty());
    EXPECT_THROW(GameManager::Instance->GetGameScore(), NullReferenceError);
    // An event whose last listener has left has no entry any more, so this removal throws, which
    // shows that the manager took its own listener away.
    EXPECT_THROW(EventCenter::RemoveListener(EventDefine::AddScore, CallBack<>()), Exception)
        << "key is gone";
}

}  // namespace
}  // namespace pellora::test
