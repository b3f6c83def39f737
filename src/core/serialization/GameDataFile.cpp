#include "core/serialization/GameDataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/serialization/AtomicFile.h"
#include "core/serialization/GameDataSerializer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"

namespace pellora {

std::filesystem::path GameDataFile::DefaultPath() {
    return Application::persistentDataPath() / "GameData.data";
}

GameData GameDataFile::Read(const std::filesystem::path& path) {
    return GameDataSerializer::Deserialize(AtomicFile::ReadAll(path, kMaxSize));
}

void GameDataFile::Write(const std::filesystem::path& path, const GameData& data) {
    const auto bytes = GameDataSerializer::Serialize(data);
    // Never write a file that Read would refuse.
    if (bytes.size() > kMaxSize) {
        throw FormatError("the record would make a save file of " + std::to_string(bytes.size()) +
                          " bytes; a save file may hold at most " + std::to_string(kMaxSize));
    }
    AtomicFile::Replace(path, bytes);
}

std::filesystem::path GameDataFile::KeepAside(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".bad";
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        throw IOError("cannot keep " + path.string() + " aside as " + aside.string() + ": " +
                      std::strerror(errno));
    }
    return aside;
}

}  // namespace pellora
