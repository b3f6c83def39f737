#pragma once
// The save file "GameData.data" in the data folder: read, atomic write, and keeping a damaged file aside.
#include <cstddef>
#include <filesystem>

#include "core/GameData.h"

namespace pellora {

class GameDataFile {
public:
    // A real save is a few hundred bytes; a larger file is not one of ours and is not loaded.
    static constexpr std::size_t kMaxSize = 1 << 20;

    // Application::persistentDataPath() / "GameData.data".
    static std::filesystem::path DefaultPath();

    // Throws IOError when the file cannot be read (missing, permissions, an I/O error) and FormatError
    // when what was read is not a GameData stream (also a file larger than any save).
    static GameData Read(const std::filesystem::path& path);

    // Replaces the whole file atomically; throws IOError and then leaves the previous file untouched.
    // A record too large for Read (over kMaxSize) raises FormatError and writes nothing.
    static void Write(const std::filesystem::path& path, const GameData& data);

    // How many damaged files KeepAside keeps next to the save.
    static constexpr int kKeptDamagedCopies = 3;
    // Names KeepAside tries when the next number is taken meanwhile, before it gives up.
    static constexpr int kSetAsideAttempts = 16;

    // Renames the file to "<name>.bad-N", N one above the highest copy kept so far (no copy is ever
    // replaced), then removes the oldest copies beyond kKeptDamagedCopies ("<name>.bad", from earlier
    // versions, counts as the oldest). Returns the new path; throws IOError when the rename fails.
    static std::filesystem::path KeepAside(const std::filesystem::path& path);
};

}  // namespace pellora
