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
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.path();
        Debug::SetSink([this](const std::string& level, const std::string& message) {
            if (level == "error") errors.push_back(message);
        });
    }
    void TearDown() override {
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
    PlayerPrefs::Close();
    Application::SetPersistentDataPath(dir / "first");
    PlayerPrefs::SetInt("CREATEROLE", 1);
    EXPECT_EQ(PlayerPrefs::FilePath(), dir / "first" / "prefs.sqlite");
    EXPECT_TRUE(fs::exists(dir / "first" / "prefs.sqlite"));

    Application::SetPersistentDataPath(dir / "second");
    EXPECT_FALSE(PlayerPrefs::HasKey("CREATEROLE"));
    EXPECT_EQ(PlayerPrefs::FilePath(), dir / "second" / "prefs.sqlite");

    Application::SetPersistentDataPath(dir / "first");
    EXPECT_EQ(PlayerPrefs::GetInt("CREATEROLE"), 1);

    // An explicit folder wins over the data folder until Close().
    PlayerPrefs::Open(dir / "second");
    EXPECT_FALSE(PlayerPrefs::HasKey("CREATEROLE"));
    PlayerPrefs::Close();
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
        _exit(0);  // no orderly close: the writes must already be committed
    }
    int status = 0;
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
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(dir / (std::string("prefs.sqlite") + suffix));
        c.damage();
        const std::string damagedBytes = ReadFile(file);
        errors.clear();

        EXPECT_NO_THROW(PlayerPrefs::Open(dir));
        EXPECT_EQ(PlayerPrefs::FilePath(), file);
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        PlayerPrefs::SetInt("fresh", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);

        EXPECT_TRUE(ReadFile(bad) == damagedBytes) << "the damaged file is kept as it was";
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find("damaged"), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("prefs.sqlite.bad"), std::string::npos) << errors.front();
    }
}

TEST_F(PlayerPrefsTest, AnUnusableFolderFallsBackToAMemoryStore) {
    WriteFile(dir / "plain-file", "x");
    EXPECT_NO_THROW(PlayerPrefs::Open(dir / "plain-file" / "sub"));
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(PlayerPrefs::FilePath().empty());
    PlayerPrefs::SetBool("SOUND", false);
    EXPECT_FALSE(PlayerPrefs::GetBool("SOUND", true));
}

}  // namespace
}  // namespace pellora
