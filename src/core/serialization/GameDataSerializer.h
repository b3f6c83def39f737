#pragma once
// The save file's format: one GameData record as an MS-NRBF stream. Writes exactly the record
// sequence a standard binary formatter writes for the record, and reads any such stream.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/GameData.h"

namespace pellora {

class GameDataSerializer {
public:
    // The code library named in the stream; readers ignore it.
    static constexpr std::string_view kLibraryName =
        "Pellora, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static std::vector<std::uint8_t> Serialize(const GameData& data);

    // Throws FormatError for anything that is not a complete, well-formed stream whose root object is a
    // record of class "GameData" with the six members of the expected types (in any order).
    static GameData Deserialize(std::span<const std::uint8_t> bytes);
};

}  // namespace pellora
