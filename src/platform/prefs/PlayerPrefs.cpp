#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"

namespace pellora {

namespace {

// Another process (a second game instance, a tool) may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 5000;

enum Statement { kGet, kSet, kHas, kDelete, kDeleteAll, kStatementCount };

constexpr const char* kStatementSql[kStatementCount] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// An SQLite failure, with whether it means the file itself cannot be trusted.
struct StoreError {
    int code;
    std::string message;
    bool damaged;
};

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

class Store {
public:
    ~Store() { CloseDb(); }

    void OpenAt(const std::filesystem::path& folder, bool pinned) {
        CloseDb();
        m_Folder = folder;
        m_Pinned = pinned;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) Debug::LogError("PlayerPrefs: cannot create folder " + folder.string() + ": " + ec.message());

        std::filesystem::path file = folder / PlayerPrefs::kFileName;
        std::optional<StoreError> error = TryOpen(file.string());
        if (error && error->damaged) {
            SetAside(file, *error);
            error = TryOpen(file.string());
        }
        if (!error) {
            m_File = file;
            return;
        }
        Debug::LogError("PlayerPrefs: cannot open " + file.string() + " (" + error->message +
                        "); preferences are kept in memory only for this run");
        error = TryOpen(":memory:");
        if (error) {
            CloseDb();
            throw IOError("PlayerPrefs: cannot open an in-memory store: " + error->message);
        }
    }

    void Close() {
        CloseDb();
        m_Folder.clear();
        m_Pinned = false;
    }

    // Opens lazily in the data folder, and follows it when it changes, unless Open() chose a folder.
    void Ensure() {
        if (m_Pinned && m_Db) return;
        const std::filesystem::path& wanted = Application::persistentDataPath();
        if (!m_Db || wanted != m_Folder) OpenAt(wanted, false);
    }

    // Runs one statement with the key (and a value binder) bound; `row` sees the result row, if any.
    // A damaged file is set aside and the operation retried once on a fresh store.
    template <typename Bind, typename Row>
    void Run(Statement which, const std::string& key, Bind&& bind, Row&& row) {
        Ensure();
        for (int attempt = 0;; ++attempt) {
            std::optional<StoreError> error = Step(which, key, bind, row);
            if (!error) return;
            if (error->damaged && attempt == 0 && !m_File.empty()) {
                std::filesystem::path file = m_File;
                bool pinned = m_Pinned;
                CloseDb();
                SetAside(file, *error);
                OpenAt(file.parent_path(), pinned);
                continue;
            }
            Debug::LogError("PlayerPrefs: " + error->message);
            throw IOError("PlayerPrefs: " + error->message);
        }
    }

    std::filesystem::path File() const { return m_File; }

private:
    std::optional<StoreError> Fail(const std::string& what) {
        int code = sqlite3_extended_errcode(m_Db);
        return StoreError{code, what + ": " + sqlite3_errmsg(m_Db), IsDamage(code)};
    }

    std::optional<StoreError> Exec(const char* sql) {
        char* message = nullptr;
        int rc = sqlite3_exec(m_Db, sql, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) return std::nullopt;
        StoreError error{rc, std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc)),
                         IsDamage(rc)};
        sqlite3_free(message);
        return error;
    }

    std::optional<StoreError> TryOpen(const std::string& file) {
        CloseDb();
        int rc = sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            StoreError error{rc, std::string("open: ") + (m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(rc)),
                             IsDamage(rc)};
            CloseDb();
            return error;
        }
        sqlite3_extended_result_codes(m_Db, 1);
        sqlite3_busy_timeout(m_Db, kBusyTimeoutMs);
        // Checked before anything is written, so a file set aside stays exactly as it was found.
        std::optional<StoreError> error = QuickCheck();
        if (!error)
            error = Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        for (int i = 0; !error && i < kStatementCount; ++i) {
            if (sqlite3_prepare_v3(m_Db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &m_Statements[i],
                                   nullptr) != SQLITE_OK) {
                error = Fail("prepare");
                // A table of another shape (no such column) is as unusable as a damaged one.
                if ((error->code & 0xff) == SQLITE_ERROR) error->damaged = true;
            }
        }
        // WAL lets a second process read while one writes; autocommit makes each write its own transaction.
        if (!error) error = Exec("PRAGMA journal_mode=WAL");
        if (error) CloseDb();
        return error;
    }

    std::optional<StoreError> QuickCheck() {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(m_Db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            return Fail("quick_check");
        }
        std::optional<StoreError> error;
        int rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            std::string result = text ? reinterpret_cast<const char*>(text) : "";
            if (result != "ok") error = StoreError{SQLITE_CORRUPT, "integrity check: " + result, true};
        } else {
            error = Fail("quick_check");
        }
        sqlite3_finalize(check);
        return error;
    }

    template <typename Bind, typename Row>
    std::optional<StoreError> Step(Statement which, const std::string& key, Bind& bind, Row& row) {
        sqlite3_stmt* statement = m_Statements[which];
        std::optional<StoreError> error;
        // Keys and values are always bound, never pasted into the statement text.
        if (which != kDeleteAll && sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()),
                                                     SQLITE_STATIC) != SQLITE_OK) {
            error = Fail("bind key");
        }
        if (!error && !bind(statement)) error = Fail("bind value");
        if (!error) {
            int rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                row(statement);
            } else if (rc != SQLITE_DONE) {
                error = Fail(std::string("\"") + kStatementSql[which] + "\"");
            }
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return error;
    }

    // Keeps the damaged file (and its journal files) next to the new store for inspection.
    static void SetAside(const std::filesystem::path& file, const StoreError& error) {
        std::filesystem::path bad = file;
        bad += ".bad";
        Debug::LogError("PlayerPrefs: " + file.string() + " is damaged (" + error.message + "); moved to " +
                        bad.string() + ", starting with an empty store");
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path from = file, to = bad;
            from += suffix;
            to += suffix;
            std::error_code ec;
            if (!std::filesystem::exists(from, ec)) continue;
            std::filesystem::rename(from, to, ec);
            if (ec) {
                Debug::LogError("PlayerPrefs: cannot move " + from.string() + " aside: " + ec.message());
                std::filesystem::remove(from, ec);
            }
        }
    }

    void CloseDb() {
        for (auto& statement : m_Statements) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        if (m_Db) sqlite3_close_v2(m_Db);
        m_Db = nullptr;
        m_File.clear();
    }

    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Statements[kStatementCount] = {};
    std::filesystem::path m_Folder;
    std::filesystem::path m_File;
    bool m_Pinned = false;
};

std::mutex g_Mutex;  // the game calls from its main thread; this only guards against misuse

Store& TheStore() {
    static Store store;
    return store;
}

bool NoValue(sqlite3_stmt*) {
    return true;
}
void NoRow(sqlite3_stmt*) {}

void SetText(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_Mutex);
    TheStore().Run(
        kSet, key,
        [&](sqlite3_stmt* s) {
            return sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC) ==
                   SQLITE_OK;
        },
        NoRow);
}

// The stored text, if the key holds one.
std::optional<std::string> GetText(const std::string& key) {
    std::lock_guard lock(g_Mutex);
    std::optional<std::string> result;
    TheStore().Run(kGet, key, NoValue, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
    return result;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(g_Mutex);
    TheStore().Run(
        kSet, key, [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 2, value) == SQLITE_OK; }, NoRow);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(g_Mutex);
    int result = defaultValue;
    TheStore().Run(kGet, key, NoValue, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
        std::int64_t value = sqlite3_column_int64(s, 0);
        if (value >= INT_MIN && value <= INT_MAX) result = static_cast<int>(value);
    });
    return result;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SetText(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetText(key).value_or(defaultValue);
}

void PlayerPrefs::SetBool(const std::string& key, bool value) {
    SetText(key, value ? "true" : "false");
}

bool PlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    std::optional<std::string> text = GetText(key);
    return text ? *text == "true" : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(g_Mutex);
    bool found = false;
    TheStore().Run(kHas, key, NoValue, [&](sqlite3_stmt*) { found = true; });
    return found;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(g_Mutex);
    TheStore().Run(kDelete, key, NoValue, NoRow);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(g_Mutex);
    TheStore().Run(kDeleteAll, std::string(), NoValue, NoRow);
}

void PlayerPrefs::Save() {}

void PlayerPrefs::Open(const std::filesystem::path& folder) {
    std::lock_guard lock(g_Mutex);
    TheStore().OpenAt(folder, true);
}

void PlayerPrefs::Close() {
    std::lock_guard lock(g_Mutex);
    TheStore().Close();
}

std::filesystem::path PlayerPrefs::FilePath() {
    std::lock_guard lock(g_Mutex);
    return TheStore().File();
}

}  // namespace pellora
