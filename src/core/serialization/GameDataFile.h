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

    // Throws IOError (missing, unreadable, too large) or FormatError (not a GameData stream).
    static GameData Read(const std::filesystem::path& path);

    // Replaces the whole file atomically; throws IOError and then leaves the previous file untouched.
    // A record too large for Read (over kMaxSize) raises FormatError and writes nothing.
    static void Write(const std::filesystem::path& path, const GameData& data);

    // Renames the file to "<name>.bad", replacing an older one; returns the new path.
    // Throws IOError when the rename fails.
    static std::filesystem::path KeepAside(const std::filesystem::path& path);
};

}  // namespace pellora
