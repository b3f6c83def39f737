#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <variant>

#include "platform/engine/Application.h"
#include "platform/engine/DataFolderSync.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Time.h"

namespace pellora {

namespace {

enum Statement { kGet, kSet, kHas, kDelete, kDeleteAll, kStatementCount };

constexpr const char* kStatementSql[kStatementCount] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// A stored value: SQLite keeps integers as 64 bits.
using Value = std::variant<std::int64_t, std::string>;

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

bool IsBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Writes not yet in the database are kept here and are what reads see; a write that cannot go in at
// once (another process holds the write lock, the disk is full, the folder is gone) stays here and is
// written with the next write, Save(), Close() or the frame loop's retry.
class Store {
public:
    ~Store() { CloseDb(); }

    void OpenAt(const std::filesystem::path& folder, bool pinned) {
        CloseDb();
        m_Folder = folder;
        m_Pinned = pinned;
        std::error_code ec;
        const bool created = std::filesystem::create_directories(folder, ec);
        if (created && folder == m_OpenedFolder)
            Debug::LogWarning("PlayerPrefs: the folder " + folder.string() +
                              " was removed while the game ran; created it again");

        std::filesystem::path file = folder / PlayerPrefs::kFileName;
        std::optional<StoreError> error;
        if (ec) {
            error = StoreError{SQLITE_CANTOPEN,
                               "cannot create folder " + folder.string() + ": " + ec.message(), false};
        } else {
            error = TryOpen(file.string());
            if (error && error->damaged) {
                SetAside(file, *error);
                error = TryOpen(file.string());
            }
        }
        if (!error) {
            m_File = file;
            m_OpenedFolder = folder;
            RememberIdentity();
            m_OpenFailureTold = false;
            m_Failing = false;
            return;
        }
        // Tried again with the next retry; until then the values live in memory.
        m_Failing = true;
        if (!m_OpenFailureTold) {
            Debug::LogError("PlayerPrefs: cannot open " + file.string() + " (" + error->message +
                            "); preferences are kept in memory until it can be opened");
            m_OpenFailureTold = true;
        }
    }

    // Writes what is pending if it can; what cannot be written is dropped with the store.
    void Close() {
        if (m_Db) WriteOut();
        if (HasPending())
            Debug::LogError("PlayerPrefs: " + std::to_string(m_Pending.size() + (m_PendingClearAll ? 1 : 0)) +
                            " preference changes could not be written and are lost");
        Forget();
        CloseDb();
        m_Folder.clear();
        m_OpenedFolder.clear();
        m_Pinned = false;
    }

    // Opens lazily in the data folder and follows it when it changes, unless Open() chose a folder;
    // starts a new store when the database file was removed (with the data folder, say).
    void Ensure() {
        if (!m_Pinned) {
            const std::filesystem::path& wanted = Application::persistentDataPath();
            if (wanted != m_Folder) {
                MoveTo(wanted);
                return;
            }
        }
        if (m_Db && FileWasRemoved()) {
            Debug::Log("PlayerPrefs: " + m_File.string() +
                       " was removed while the game ran; starting a new one");
            OpenAt(m_Folder, m_Pinned);
        }
    }

    std::optional<Value> Get(const std::string& key) {
        Ensure();
        if (auto it = m_Pending.find(key); it != m_Pending.end()) return it->second;
        if (m_PendingClearAll || !m_Db) return std::nullopt;
        std::optional<Value> result;
        Read(kGet, key, [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 0) == SQLITE_INTEGER) {
                result = static_cast<std::int64_t>(sqlite3_column_int64(s, 0));
            } else if (sqlite3_column_type(s, 0) == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                result = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            }
        });
        return result;
    }

    bool Has(const std::string& key) {
        Ensure();
        if (auto it = m_Pending.find(key); it != m_Pending.end()) return it->second.has_value();
        if (m_PendingClearAll || !m_Db) return false;
        bool found = false;
        Read(kHas, key, [&](sqlite3_stmt*) { found = true; });
        return found;
    }

    // A change goes to the database at once, unless an earlier one failed: then it waits in memory for
    // the next retry, so a store another process holds costs at most one busy timeout per retry.
    void Set(const std::string& key, Value value) {
        Ensure();
        m_Pending[key] = std::move(value);
        if (!m_Failing) WriteOut();
    }

    void Delete(const std::string& key) {
        Ensure();
        m_Pending[key] = std::nullopt;
        if (!m_Failing) WriteOut();
    }

    void DeleteAll() {
        Ensure();
        m_Pending.clear();
        m_PendingClearAll = true;
        if (!m_Failing) WriteOut();
    }

    bool HasPending() const { return m_PendingClearAll || !m_Pending.empty(); }
    bool NeedsRetry() const { return m_Failing || HasPending(); }

    // Opens the store if an earlier open failed and writes what is pending.
    void Retry() {
        Ensure();
        if (!m_Db && !m_Folder.empty()) OpenAt(m_Folder, m_Pinned);
        if (m_Db) WriteOut();
    }

    std::filesystem::path File() const { return m_File; }

private:
    // A change of data folder: pending changes belong to the store they were made in.
    void MoveTo(const std::filesystem::path& folder) {
        if (m_Db) WriteOut();
        Forget();
        OpenAt(folder, false);
    }

    void Forget() {
        m_Pending.clear();
        m_PendingClearAll = false;
        m_WriteFailureTold = false;
        m_ReadFailureTold = false;
        m_OpenFailureTold = false;
        m_Failing = false;
    }

    // Writes every pending change in one transaction. Never waits for another process beyond the busy
    // timeout and never raises: a failure is said once and the changes stay pending.
    void WriteOut() {
        if (!HasPending()) return;
        std::optional<StoreError> error;
        if (!m_Db) {
            error = StoreError{SQLITE_CANTOPEN, "the store is not open", false};
        } else {
            error = WritePending();
            if (error && error->damaged) {
                const std::filesystem::path file = m_File;
                CloseDb();
                SetAside(file, *error);
                OpenAt(file.parent_path(), m_Pinned);
                if (m_Db) error = WritePending();
            }
        }
        if (error) {
            m_Failing = true;
            if (!m_WriteFailureTold) {
                Debug::LogError("PlayerPrefs: cannot write (" + error->message +
                                "); the values are kept in memory and written when the store can take them");
                m_WriteFailureTold = true;
            }
            return;
        }
        m_Pending.clear();
        m_PendingClearAll = false;
        m_Failing = false;
        if (m_WriteFailureTold) {
            Debug::Log("PlayerPrefs: the values kept in memory are written to " + m_File.string());
            m_WriteFailureTold = false;
        }
    }

    std::optional<StoreError> Fail(const std::string& what) {
        int code = sqlite3_extended_errcode(m_Db);
        return StoreError{code, what + ": " + sqlite3_errmsg(m_Db), IsDamage(code)};
    }

    std::optional<StoreError> Exec(const char* sql) {
        char* message = nullptr;
        int rc = sqlite3_exec(m_Db, sql, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) return std::nullopt;
        rc = sqlite3_extended_errcode(m_Db);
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
        sqlite3_busy_timeout(m_Db, PlayerPrefs::kBusyTimeoutMs);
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
        // WAL lets a second process read while one writes; autocommit makes each write its own
        // transaction. A store another process holds keeps its mode for now.
        if (!error) {
            error = Exec("PRAGMA journal_mode=WAL");
            if (error && IsBusy(error->code)) error.reset();
        }
        // Another process holding the store is never a sign of damage.
        if (error && IsBusy(error->code)) error->damaged = false;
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
    std::optional<StoreError> Step(Statement which, const std::string& key, Bind&& bind, Row&& row) {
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

    // A lookup; a damaged file is set aside (the answer is then "absent"), any other failure reads as
    // absent and is said once.
    template <typename Row>
    void Read(Statement which, const std::string& key, Row&& row) {
        auto noValue = [](sqlite3_stmt*) { return true; };
        std::optional<StoreError> error = Step(which, key, noValue, row);
        if (!error) return;
        if (error->damaged) {
            const std::filesystem::path file = m_File;
            CloseDb();
            SetAside(file, *error);
            OpenAt(file.parent_path(), m_Pinned);
            return;
        }
        if (!m_ReadFailureTold) {
            Debug::LogError("PlayerPrefs: cannot read (" + error->message + "); using the default values");
            m_ReadFailureTold = true;
        }
    }

    std::optional<StoreError> WritePending() {
        if (auto error = Exec("BEGIN IMMEDIATE")) return error;
        auto noRow = [](sqlite3_stmt*) {};
        auto noValue = [](sqlite3_stmt*) { return true; };
        std::optional<StoreError> error;
        if (m_PendingClearAll) error = Step(kDeleteAll, std::string(), noValue, noRow);
        for (auto it = m_Pending.begin(); !error && it != m_Pending.end(); ++it) {
            // Named references, not a structured binding: the lambda below uses `value`, and the
            // browser build's compiler (clang 14) cannot capture a binding.
            const auto& key = it->first;
            const auto& value = it->second;
            if (!value) {
                error = Step(kDelete, key, noValue, noRow);
                continue;
            }
            error = Step(
                kSet, key,
                [&](sqlite3_stmt* s) {
                    if (const auto* number = std::get_if<std::int64_t>(&*value))
                        return sqlite3_bind_int64(s, 2, *number) == SQLITE_OK;
                    const std::string& text = std::get<std::string>(*value);
                    return sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()),
                                             SQLITE_STATIC) == SQLITE_OK;
                },
                noRow);
        }
        if (!error) error = Exec("COMMIT");
        if (error)
            sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
        else
            DataFolderSync::Flush();
        return error;
    }

    void RememberIdentity() {
        struct stat st {};
        m_FileIdentity =
            ::stat(m_File.c_str(), &st) == 0 ? std::optional(std::pair(st.st_dev, st.st_ino)) : std::nullopt;
    }

    bool FileWasRemoved() const {
        if (m_File.empty() || !m_FileIdentity) return false;
        struct stat st {};
        if (::stat(m_File.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
        return std::pair(st.st_dev, st.st_ino) != *m_FileIdentity;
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
        m_FileIdentity.reset();
    }

    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Statements[kStatementCount] = {};
    std::filesystem::path m_Folder;
    std::filesystem::path m_OpenedFolder;  // the last folder a store was opened in
    std::filesystem::path m_File;
    std::optional<std::pair<dev_t, ino_t>> m_FileIdentity;
    bool m_Pinned = false;
    std::map<std::string, std::optional<Value>> m_Pending;  // nullopt: deleted
    bool m_PendingClearAll = false;
    bool m_WriteFailureTold = false;
    bool m_ReadFailureTold = false;
    bool m_OpenFailureTold = false;
    bool m_Failing = false;  // an open or a write failed: changes wait for the next retry
};

std::mutex g_Mutex;  // the game calls from its main thread; this only guards against misuse

Store& TheStore() {
    static Store store;
    return store;
}

// Whether the store needs a retry, as of the last call that held g_Mutex.
std::atomic<bool> g_NeedsRetry{false};

// Holds g_Mutex; on the way out, still holding it, notes whether a retry is needed, so the frame
// loop's check of an idle store takes no lock.
struct StoreLock {
    std::lock_guard<std::mutex> lock{g_Mutex};
    StoreLock() = default;
    StoreLock(const StoreLock&) = delete;
    ~StoreLock() { g_NeedsRetry.store(TheStore().NeedsRetry(), std::memory_order_release); }
};

// Changes that could not be written are tried again about once a second of play.
class PrefsRetrySystem : public EngineSystem {
public:
    void OnFrameBegin() override {
        const double now = Time::realtimeSinceStartup();
        if (now < m_Next || !g_NeedsRetry.load(std::memory_order_acquire)) return;
        StoreLock lock;
        if (!TheStore().NeedsRetry()) return;
        m_Next = now + PlayerPrefs::kRetrySeconds;
        TheStore().Retry();
    }

private:
    double m_Next = 0;
};
const bool kRetryRegistered =
    Engine::RegisterSystemFactory(3, [] { return std::make_unique<PrefsRetrySystem>(); });

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    StoreLock lock;
    TheStore().Set(key, std::int64_t{value});
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    StoreLock lock;
    const std::optional<Value> value = TheStore().Get(key);
    const auto* number = value ? std::get_if<std::int64_t>(&*value) : nullptr;
    if (!number || *number < INT_MIN || *number > INT_MAX) return defaultValue;
    return static_cast<int>(*number);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    StoreLock lock;
    TheStore().Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    StoreLock lock;
    const std::optional<Value> value = TheStore().Get(key);
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : defaultValue;
}

void PlayerPrefs::SetBool(const std::string& key, bool value) {
    SetString(key, value ? "true" : "false");
}

bool PlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    StoreLock lock;
    const std::optional<Value> value = TheStore().Get(key);
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text == "true" : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    StoreLock lock;
    return TheStore().Has(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    StoreLock lock;
    TheStore().Delete(key);
}

void PlayerPrefs::DeleteAll() {
    StoreLock lock;
    TheStore().DeleteAll();
}

void PlayerPrefs::Save() {
    StoreLock lock;
    TheStore().Retry();
}

bool PlayerPrefs::HasUnsavedChanges() {
    StoreLock lock;
    return TheStore().HasPending();
}

void PlayerPrefs::Open(const std::filesystem::path& folder) {
    StoreLock lock;
    TheStore().Close();
    TheStore().OpenAt(folder, true);
}

void PlayerPrefs::Close() {
    StoreLock lock;
    TheStore().Close();
}

std::filesystem::path PlayerPrefs::FilePath() {
    StoreLock lock;
    return TheStore().File();
}

}  // namespace pellora
