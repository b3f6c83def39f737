#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.path();
        // The sink captures this fixture, so it has to be taken out again before the fixture is
        // destroyed. Levels other than error and warning are dropped.
        Debug::SetSink([this](const std::string& level, const std::string& message) {
            if (level == "error") errors.push_back(message);
            if (level == "warning") warnings.push_back(message);
        });
    }
    void TearDown() override {
        // The store closes first, while the sink and the temporary folder still exist: closing may
        // make a last attempt to write and may log.
        PlayerPrefs::Close();
        Debug::SetSink(nullptr);
        Application::SetPersistentDataPath({});
    }

    static void WriteFile(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempDir temp{"pellora-prefs"};
    fs::path dir;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// A second connection to the store, as another process (a second copy of the game, a tool) has it.
class OtherConnection {
public:
    // EXPECT is used because ASSERT returns from the enclosing function, which a constructor does
    // not allow.
    explicit OtherConnection(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_Db), SQLITE_OK);
    }
    ~OtherConnection() { sqlite3_close(m_Db); }
    // Runs SQL that must succeed. No busy timeout is set here, so a lock held by the store would
    // show up as a failure at once. SQLite allocates the message and the caller frees it; freeing
    // null does nothing.
    void Exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    // The stored value as text, "(absent)" when there is none.
    std::string Value(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        // The cast lets one helper read integers and texts alike: a stored 5 comes back as "5", a
        // stored flag as "true" or "false".
        sqlite3_prepare_v2(m_Db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string value = "(absent)";
        // The text belongs to the statement, so it is copied into the string before the statement
        // is finalized.
        if (sqlite3_step(s) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return value;
    }

private:
    sqlite3* m_Db = nullptr;
};

// SQLite's busy waits, counted instead of slept: the default file system, with a sleep that only adds
// up what it was asked for. Connections opened while it is registered use it.
class CountedSleeps {
public:
    CountedSleeps() {
        sqlite3_initialize();
        m_Vfs = *sqlite3_vfs_find(nullptr);
        m_Vfs.pNext = nullptr;
        m_Vfs.zName = "pellora-counted-sleeps";
        m_Vfs.xSleep = [](sqlite3_vfs*, int microseconds) {
            Total() += microseconds;
            return microseconds;
        };
        sqlite3_vfs_register(&m_Vfs, 1);
    }
    ~CountedSleeps() { sqlite3_vfs_unregister(&m_Vfs); }
    CountedSleeps(const CountedSleeps&) = delete;
    CountedSleeps& operator=(const CountedSleeps&) = delete;
    static long& Total() {
        static long microseconds = 0;
        return microseconds;
    }

private:
    sqlite3_vfs m_Vfs{};
};

// Outlives the store, which the fixture closes.
class PlayerPrefsBusyTest : public PlayerPrefsTest {
protected:
    CountedSleeps sleeps;
};

TEST_F(PlayerPrefsTest, ValuesReadBackWithDefaultsForAbsentKeys) {
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("VideoNum"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("VideoNum", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("date"), "");
    EXPECT_EQ(PlayerPrefs::GetString("date", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::GetBool("SOUND", true));
    EXPECT_FALSE(PlayerPrefs::GetBool("SOUND", false));

    PlayerPrefs::SetInt("VideoNum", 3);
    PlayerPrefs::SetInt("VideoNum", INT_MIN);  // overwrites
    PlayerPrefs::SetInt("2026-01-02", INT_MAX);
    PlayerPrefs::SetString("date", "2026/1/2 3:04:05");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("hint", "钻石不足");
    // Keys and values go in as data, quotes and all.
    PlayerPrefs::SetString("k'); DROP TABLE prefs; --", "v' OR '1'='1");
    PlayerPrefs::SetBool("SOUND", false);
    PlayerPrefs::SetBool("MUSIC", true);

    EXPECT_EQ(PlayerPrefs::GetInt("VideoNum", 7), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("2026-01-02"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetString("date"), "2026/1/2 3:04:05");
    // An empty string counts as a stored value, so the default "x" is not used.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "x"), "");
    EXPECT_EQ(PlayerPrefs::GetString("hint"), "钻石不足");
    EXPECT_EQ(PlayerPrefs::GetString("k'); DROP TABLE prefs; --"), "v' OR '1'='1");
    EXPECT_FALSE(PlayerPrefs::GetBool("SOUND", true));
    EXPECT_TRUE(PlayerPrefs::GetBool("MUSIC", false));

    // A value of the other kind reads as absent rather than being reinterpreted.
    EXPECT_EQ(PlayerPrefs::GetString("VideoNum", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("date", 9), 9);
    EXPECT_TRUE(PlayerPrefs::GetBool("VideoNum", true));
}

TEST_F(PlayerPrefsTest, FlagsAreStoredAsTheTextsTrueAndFalse) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetBool("m_NewInstal", true);
    PlayerPrefs::SetBool("m_AgreedGDPR", false);
    EXPECT_EQ(PlayerPrefs::GetString("m_NewInstal"), "true");
    EXPECT_EQ(PlayerPrefs::GetString("m_AgreedGDPR"), "false");

    struct Case {
        const char* stored;
        bool expected;
    };
    // The default passed is the opposite of the expected answer, so a pass shows that the stored
    // text decided. For "1" the default is true and the answer must still be false: any text other
    // than exactly "true" reads as false, while an integer falls back to the default.
    for (Case c :
         {Case{"true", true}, Case{"false", false}, Case{"True", false}, Case{"1", false}, Case{"", false}}) {
        PlayerPrefs::SetString("flag", c.stored);
        EXPECT_EQ(PlayerPrefs::GetBool("flag", !c.expected), c.expected) << "stored \"" << c.stored << "\"";
    }
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    PlayerPrefs::Open(dir);
    EXPECT_FALSE(PlayerPrefs::HasKey("SOUND"));
    PlayerPrefs::SetBool("SOUND", true);
    PlayerPrefs::SetBool("MUSIC", true);
    PlayerPrefs::SetInt("m_VideoNum", 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("SOUND"));

    PlayerPrefs::DeleteKey("SOUND");
    // Deleting a key that was never set must do nothing, and must leave MUSIC alone.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("SOUND"));
    EXPECT_FALSE(PlayerPrefs::GetBool("SOUND", false));
    EXPECT_TRUE(PlayerPrefs::HasKey("MUSIC"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey("MUSIC"));
    EXPECT_EQ(PlayerPrefs::GetInt("m_VideoNum", -1), -1);
    PlayerPrefs::SetInt("m_VideoNum", 1);  // the store stays usable after clearing
    EXPECT_EQ(PlayerPrefs::GetInt("m_VideoNum"), 1);
}

TEST_F(PlayerPrefsTest, LazyStoreLivesInTheDataFolderAndFollowsIt) {
    // Starts with no store open, so that the SetInt below has to open one by itself in the data
    // folder.
    PlayerPrefs::Close();
    Application::SetPersistentDataPath(dir / "first");
    PlayerPrefs::SetInt("CREATEROLE", 1);
    EXPECT_EQ(PlayerPrefs::FilePath(), dir / "first" / "prefs.sqlite");
    EXPECT_TRUE(fs::exists(dir / "first" / "prefs.sqlite"));

    // There is no Close() here: changing the path alone must make the next access switch stores.
    Application::SetPersistentDataPath(dir / "second");
    EXPECT_FALSE(PlayerPrefs::HasKey("CREATEROLE"));
    EXPECT_EQ(PlayerPrefs::FilePath(), dir / "second" / "prefs.sqlite");

    Application::SetPersistentDataPath(dir / "first");
    EXPECT_EQ(PlayerPrefs::GetInt("CREATEROLE"), 1);

    // An explicit folder wins over the data folder until Close().
    PlayerPrefs::Open(dir / "second");
    EXPECT_FALSE(PlayerPrefs::HasKey("CREATEROLE"));
    PlayerPrefs::Close();
    // The data folder is still "first", so after Close() the value written there at the start is
    // visible again.
    EXPECT_EQ(PlayerPrefs::GetInt("CREATEROLE"), 1);
}

TEST_F(PlayerPrefsTest, APreferenceWrittenByOneProcessIsReadByTheNext) {
    // The child must not inherit an open connection.
    PlayerPrefs::Close();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs::Open(dir);
        PlayerPrefs::SetInt("m_VideoNum", 42);
        PlayerPrefs::SetBool("SOUND", false);
        PlayerPrefs::SetString("m_FristOpenTime", "2026/1/2 3:04:05");
        // _exit also skips destructors, so the child does not remove the temporary folder that the
        // parent still needs.
        _exit(0);  // no orderly close: the writes must already be committed
    }
    int status = 0;
    // Waits for the child to end, so the parent opens the store only after all three writes were
    // made.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("m_VideoNum"), 42);
    EXPECT_FALSE(PlayerPrefs::GetBool("SOUND", true));
    EXPECT_EQ(PlayerPrefs::GetString("m_FristOpenTime"), "2026/1/2 3:04:05");
}

TEST_F(PlayerPrefsTest, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
    const fs::path file = dir / "prefs.sqlite";
    const fs::path bad = dir / "prefs.sqlite.bad";

    // A database whose pages were overwritten after it was written.
    auto damagedPages = [&] {
        // The 200 values of 100 bytes come to 20000 bytes, so the file runs well past offset 4096,
        // where the overwriting starts. The first 4096 bytes stay intact, so the file still begins
        // with a valid SQLite header and the damage lies further in.
        PlayerPrefs::Open(dir);
        for (int i = 0; i < 200; ++i)
            PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'x'));
        PlayerPrefs::Close();
        std::string bytes = ReadFile(file);
        for (size_t i = 4096; i + 1 < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
        WriteFile(file, bytes);
    };
    // A real database with a table of the same name but another shape.
    auto foreignTable = [&] {
        sqlite3* db = nullptr;
        // A failed ASSERT leaves only this lambda; the loop below would carry on with the case.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (id INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    std::vector<Case> cases = {
        {"not a database", [&] { WriteFile(file, std::string(8192, 'G')); }},
        {"damaged pages", damagedPages},
        {"foreign table", foreignTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        fs::remove(bad);
        // Leftover side files from the previous case could be taken as belonging to the new
        // database. Removing a file that does not exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(dir / (std::string("prefs.sqlite") + suffix));
        c.damage();
        // Read before Open(), which moves the damaged file away and puts a fresh one under the
        // same name.
        const std::string damagedBytes = ReadFile(file);
        errors.clear();

        EXPECT_NO_THROW(PlayerPrefs::Open(dir));
        EXPECT_EQ(PlayerPrefs::FilePath(), file);
        // The "damaged pages" case did write key1, so its absence shows that nothing was carried
        // over.
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        PlayerPrefs::SetInt("fresh", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);

        // Comparing inside EXPECT_TRUE keeps a mismatch from printing kilobytes of binary data.
        EXPECT_TRUE(ReadFile(bad) == damagedBytes) << "the damaged file is kept as it was";
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find("damaged"), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("prefs.sqlite.bad"), std::string::npos) << errors.front();
    }
}

TEST_F(PlayerPrefsTest, WhileAnotherConnectionHoldsTheWriteLockValuesWaitInMemoryAndGoInAfter) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt("ShowRateNum", 1);
    PlayerPrefs::SetBool("CREATEROLE", true);
    OtherConnection other(dir / "prefs.sqlite");
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("INSERT OR REPLACE INTO prefs (key, value) VALUES ('theirs', 'x')");

    EXPECT_NO_THROW(PlayerPrefs::SetInt("m_VideoNum", 5));
    EXPECT_NO_THROW(PlayerPrefs::SetBool("SOUND", false));
    EXPECT_NO_THROW(PlayerPrefs::DeleteKey("CREATEROLE"));
    EXPECT_NO_THROW(PlayerPrefs::Save());  // still held: the retry fails quietly
    // Reads see the values kept in memory, and the stored ones beside them.
    EXPECT_EQ(PlayerPrefs::GetInt("m_VideoNum"), 5);
    EXPECT_FALSE(PlayerPrefs::GetBool("SOUND", true));
    EXPECT_FALSE(PlayerPrefs::HasKey("CREATEROLE"));
    EXPECT_EQ(PlayerPrefs::GetInt("ShowRateNum"), 1);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    ASSERT_EQ(errors.size(), 1u) << "said once";
    EXPECT_NE(errors[0].find("kept in memory"), std::string::npos) << errors[0];

    other.Exec("COMMIT");
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(other.Value("m_VideoNum"), "5");
    EXPECT_EQ(other.Value("SOUND"), "false");
    EXPECT_EQ(other.Value("CREATEROLE"), "(absent)");
    EXPECT_EQ(other.Value("theirs"), "x") << "the other process's write is kept";
    EXPECT_EQ(errors.size(), 1u);

    // Writes go straight in again, and a later lock is said again.
    PlayerPrefs::SetInt("m_VideoNum", 6);
    EXPECT_EQ(other.Value("m_VideoNum"), "6");
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("DELETE FROM prefs WHERE key = 'theirs'");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 1);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(PlayerPrefs::HasKey("ShowRateNum"));
    EXPECT_EQ(PlayerPrefs::GetInt("ShowRateNum", -1), -1) << "cleared, though not yet written";
    other.Exec("COMMIT");
    PlayerPrefs::Close();  // a last try on the way out
    EXPECT_EQ(other.Value("ShowRateNum"), "(absent)");
    EXPECT_EQ(other.Value("after"), "1");
}

// A write that found the store held waits for the next retry: the writes after it do not each wait
// out the busy timeout (a frame would stall for all of them).
TEST_F(PlayerPrefsBusyTest, WhileAnotherConnectionHoldsTheLockManyWritesCostAboutOneBusyTimeout) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt("before", 1);
    OtherConnection other(dir / "prefs.sqlite");
    other.Exec("BEGIN IMMEDIATE");
    const long before = CountedSleeps::Total();
    for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("m_VideoNum", i);
    const long waited = CountedSleeps::Total() - before;
    EXPECT_GT(waited, 0) << "the first write waits for the lock";
    EXPECT_LE(waited, 2L * PlayerPrefs::kBusyTimeoutMs * 1000);
    other.Exec("COMMIT");
    PlayerPrefs::Save();
    EXPECT_EQ(other.Value("m_VideoNum"), "19");
}

// A store made by an older version (rollback journal) that another connection is writing to when the
// game starts: it cannot switch to WAL yet, but it opens, reads, and takes the values after.
TEST_F(PlayerPrefsBusyTest, AStoreNotYetInWalOpensWhileAnotherConnectionHoldsTheWriteLock) {
    OtherConnection other(dir / "prefs.sqlite");
    other.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    other.Exec("INSERT INTO prefs (key, value) VALUES ('theirs', 'x')");
    other.Exec("BEGIN IMMEDIATE");
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::FilePath(), dir / "prefs.sqlite");
    EXPECT_EQ(PlayerPrefs::GetString("theirs"), "x");
    PlayerPrefs::SetInt("mine", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("mine"), 3);
    other.Exec("COMMIT");
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(other.Value("mine"), "3");
}

TEST_F(PlayerPrefsTest, TheFrameLoopRetriesAWriteThatFailedAboutOnceASecond) {
    Engine engine(Engine::Options{test::FixtureDir("engine"), 1});
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    };
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt("ShowRateNum", 1);
    OtherConnection other(dir / "prefs.sqlite");
    other.Exec("BEGIN IMMEDIATE");
    PlayerPrefs::SetInt("m_VideoNum", 5);
    frames(1);  // retried at once, still held
    other.Exec("COMMIT");
    // The lock is already gone, so only the wait between retries can keep the value unsaved. 58
    // frames at 1/60 s are about 0.97 s after the first retry.
    frames(58);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges()) << "not tried again within the second";
    // That makes 61 frames, about 1.02 s, since the first retry, so the next one is due and
    // succeeds.
    frames(3);  // a second and a frame after the first retry
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(other.Value("m_VideoNum"), "5");
}

TEST_F(PlayerPrefsTest, AFolderRemovedWhileTheGameRunsIsCreatedAgainAtTheNextWrite) {
    for (bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "opened in a folder" : "in the data folder");
        const fs::path folder = dir / (pinned ? "pinned" : "data");
        // Ends the previous round's store; without it the folder pinned by Open() would win over
        // the data folder.
        PlayerPrefs::Close();
        if (pinned)
            PlayerPrefs::Open(folder);
        else
            Application::SetPersistentDataPath(folder);
        PlayerPrefs::SetInt("before", 1);
        // On POSIX systems an open file can be deleted and still be written through its handle, so
        // without a check by the store the writes below would seem to succeed and then vanish.
        fs::remove_all(folder);
        warnings.clear();

        PlayerPrefs::SetInt("m_VideoNum", 3);
        // This second write goes to the recreated store and must not log the warning again.
        PlayerPrefs::SetBool("SOUND", false);
        EXPECT_TRUE(fs::exists(folder / "prefs.sqlite"));
        ASSERT_EQ(warnings.size(), 1u) << "said once";
        EXPECT_NE(warnings[0].find("was removed while the game ran"), std::string::npos) << warnings[0];
        EXPECT_TRUE(errors.empty()) << errors.front();

        OtherConnection other(folder / "prefs.sqlite");
        EXPECT_EQ(other.Value("m_VideoNum"), "3") << "written to the new store, not lost";
        EXPECT_EQ(other.Value("SOUND"), "false");
    }
}

TEST_F(PlayerPrefsTest, AnUnusableFolderFallsBackToAMemoryStore) {
    WriteFile(dir / "plain-file", "x");
    EXPECT_NO_THROW(PlayerPrefs::Open(dir / "plain-file" / "sub"));
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(PlayerPrefs::FilePath().empty());
    PlayerPrefs::SetBool("SOUND", false);
    EXPECT_FALSE(PlayerPrefs::GetBool("SOUND", true));

    // Once the folder can be made, the next retry opens the store and writes what waited.
    fs::remove(dir / "plain-file");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::FilePath(), dir / "plain-file" / "sub" / "prefs.sqlite");
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    OtherConnection other(dir / "plain-file" / "sub" / "prefs.sqlite");
    EXPECT_EQ(other.Value("SOUND"), "false");
}

// A plain file where the data folder was: the store is gone as surely as with the folder removed, so
// nothing is written into the removed database; the values wait until the folder can be made again.
TEST_F(PlayerPrefsTest, ADataFolderReplacedByAPlainFileCountsAsARemovedStore) {
    const fs::path folder = dir / "data";
    PlayerPrefs::Open(folder);
    PlayerPrefs::SetInt("before", 1);
    fs::remove_all(folder);
    WriteFile(folder, "a file where the folder was");
    PlayerPrefs::SetInt("m_VideoNum", 3);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(PlayerPrefs::GetInt("m_VideoNum"), 3);
    fs::remove(folder);
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    OtherConnection other(folder / "prefs.sqlite");
    EXPECT_EQ(other.Value("m_VideoNum"), "3");
}

}  // namespace
}  // namespace pellora
