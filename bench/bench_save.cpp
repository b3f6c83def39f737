// The cost of one save against the floor a crash-safe save cannot go below (write, fsync, rename of
// the same bytes), and the cost of reading the file back. Set PELLORA_BENCH_DIR to measure on another
// file system; the default is the system's temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "BenchFolder.h"
#include "core/serialization/GameDataFile.h"
#include "core/serialization/GameDataSerializer.h"

namespace {

namespace fs = std::filesystem;
using pellora::GameData;
using pellora::GameDataFile;
using pellora::GameDataSerializer;

using pellora::bench::BenchFolder;

GameData Typical() {
    GameData data;
    data.SetIsMusicOn(true);
    data.SetBestScoreArr(std::vector<std::int32_t>{128, 64, 30});
    data.SetSelectSkin(3);
    data.SetSkinUnlocked(std::vector<bool>{true, false, true, true, false, false, false, false});
    data.SetDiamondCount(420);
    return data;
}

// What the game does on every change of saved progress.
void BM_Save(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path() / "GameData.data";
    GameData data = Typical();
    for (auto _ : state) {
        data.SetDiamondCount(data.GetDiamondCount() + 1);
        GameDataFile::Write(file, data);
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// The same bytes with only the steps every crash-safe replacement needs.
void BM_BareWriteFsyncRename(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path() / "GameData.data";
    const fs::path temp = folder.path() / "GameData.data.tmp";
    const std::vector<std::uint8_t> bytes = GameDataSerializer::Serialize(Typical());
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0) {
            state.SkipWithError("bare write failed");
            break;
        }
    }
}
BENCHMARK(BM_BareWriteFsyncRename)->Unit(benchmark::kMicrosecond);

void BM_ReadFile(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path() / "GameData.data";
    GameDataFile::Write(file, Typical());
    for (auto _ : state) benchmark::DoNotOptimize(GameDataFile::Read(file));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMicrosecond);

void BM_Serialize(benchmark::State& state) {
    const GameData data = Typical();
    for (auto _ : state) benchmark::DoNotOptimize(GameDataSerializer::Serialize(data));
}
BENCHMARK(BM_Serialize);

void BM_Deserialize(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = GameDataSerializer::Serialize(Typical());
    for (auto _ : state) benchmark::DoNotOptimize(GameDataSerializer::Deserialize(bytes));
}
BENCHMARK(BM_Deserialize);

}  // namespace
