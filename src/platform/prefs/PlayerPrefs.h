#pragma once
// The key-value preference store: integers, texts and flags by key, kept in one SQLite table in the
// data folder. Every write is committed before the call returns, so nothing is lost if the process dies,
// unless the store cannot take it: another process holds its write lock, the disk is full, the folder
// cannot be created. Then the value is kept in memory (reads see it), the failure is logged once, and
// the write is retried by Save(), Close() and about once a second by the frame loop. No call waits for
// another process longer than kBusyTimeoutMs, and none raises an error.
#include <filesystem>
#include <string>

namespace pellora {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static void SetInt(const std::string& key, int value);
    // The stored integer, or defaultValue when the key is absent or holds a text.
    static int GetInt(const std::string& key, int defaultValue = 0);

    static void SetString(const std::string& key, const std::string& value);
    // The stored text, or defaultValue when the key is absent or holds an integer.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Flags are stored as the texts "true" and "false"; a stored text reads as true exactly when it is
    // "true".
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes what is kept in memory, if the store can take it now (and opens it if that failed before).
    static void Save();
    // Whether changes are waiting in memory for the store.
    static bool HasUnsavedChanges();

    // Uses "prefs.sqlite" in the given folder (created if needed) until Close(). Without an explicit
    // Open, the store opens lazily in Application::persistentDataPath() and follows that folder.
    static void Open(const std::filesystem::path& folder);
    static void Close();

    // The database file in use, empty when closed or when only an in-memory store could be opened.
    static std::filesystem::path FilePath();

    static constexpr const char* kFileName = "prefs.sqlite";
    // How long a call waits for another process's write lock: short enough never to stall a frame.
    static constexpr int kBusyTimeoutMs = 2;
    static constexpr double kRetrySeconds = 1.0;
};

}  // namespace pellora
