#pragma once
// The values of a saved record the game can play with, given the number of skins in the configuration
// asset. The game brings a stored record into these ranges when it loads it; "pellora save write"
// refuses a record that is outside them. Both use Mend, so the two never disagree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameData.h"

namespace pellora {

class GameDataRules {
public:
    // The ranking shows three scores.
    static constexpr std::size_t kBestScoreCount = 3;
    // Longer arrays than this version needs are kept (a newer version may have more skins or keep more
    // scores), up to this many entries; anything beyond is not progress anyone made.
    static constexpr std::size_t kMaxStoredEntries = 4096;

    struct Mended {
        std::string member;  // the member's name in the file
        std::string
            problem;  // the member, its usable range and what it held, e.g. "\"selectSkin\" must be ..."
        std::string action;  // what Mend did about it, e.g. "using 5"
    };

    // Brings every member into its usable range, as near to the stored value as it can; one entry per
    // member that changed, in file order. A record whose isFirstGame is true is never used (the game
    // starts on its defaults) and is left as it is. skinCount must be at least 1.
    static std::vector<Mended> Mend(GameData& data, std::size_t skinCount);
};

}  // namespace pellora
