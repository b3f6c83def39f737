// What a preference write costs the frame that makes it: with the store free (a committed SQLite
// write), and while another connection holds the store's write lock (the write waits in memory; the
// retry waits at most the busy timeout). Target: a write never stalls a frame by more than a few ms.
// Set PELLORA_BENCH_DIR to measure on another file system; the default is the temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using pellora::PlayerPrefs;

using pellora::bench::BenchFolder;

// Another process's connection holding the write lock for as long as it lives.
class HeldLock {
public:
    explicit HeldLock(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &m_Db) != SQLITE_OK ||
            sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~HeldLock() {
        sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_Db);
    }

private:
    sqlite3* m_Db = nullptr;
};

void BM_WriteFreeStore(benchmark::State& state) {
    BenchFolder folder;
    PlayerPrefs::Open(folder.path());
    int n = 0;
    for (auto _ : state) PlayerPrefs::SetInt("m_VideoNum", ++n);
    PlayerPrefs::Close();
}
BENCHMARK(BM_WriteFreeStore)->Unit(benchmark::kMicrosecond);

// The first write that meets the lock tries once; later ones only go to memory.
void BM_WriteLockedStore(benchmark::State& state) {
    BenchFolder folder;
    PlayerPrefs::Open(folder.path());
    PlayerPrefs::SetInt("m_VideoNum", 0);
    {
        HeldLock lock(PlayerPrefs::FilePath());
        int n = 0;
        for (auto _ : state) PlayerPrefs::SetInt("m_VideoNum", ++n);
    }
    PlayerPrefs::Close();
}
BENCHMARK(BM_WriteLockedStore)->Unit(benchmark::kMicrosecond);

// The retry the frame loop makes about once a second while the lock is held.
void BM_RetryLockedStore(benchmark::State& state) {
    BenchFolder folder;
    PlayerPrefs::Open(folder.path());
    PlayerPrefs::SetInt("m_VideoNum", 0);
    {
        HeldLock lock(PlayerPrefs::FilePath());
        PlayerPrefs::SetInt("m_VideoNum", 1);
        for (auto _ : state) PlayerPrefs::Save();
    }
    PlayerPrefs::Close();
}
BENCHMARK(BM_RetryLockedStore)->Unit(benchmark::kMillisecond);

}  // namespace
