#pragma once
// The game's events: every notification between scene objects of the main scene is one of these keys.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellora {

enum class EventDefine : std::int32_t {
    ShowGamePanel = 0,
    DecidePath = 1,
    AddScore = 2,
    UpdateScoreText = 3,
    PlayerMove = 4,
    AddDiamond = 5,
    UpdateDiamondText = 6,
    ShowGameOverPanel = 7,
    ShowShopPanel = 8,
    ShowMainPanel = 9,
    ChangeSkin = 10,
    Hint = 11,
    ShowResetPanel = 12,
    ShowRankPanel = 13,
    PlayClikAudio = 14,
    IsMusicOn = 15,
};

// Member names indexed by value; messages name the event this way.
inline constexpr std::array<std::string_view, 16> kEventDefineNames = {
    "ShowGamePanel",     "DecidePath",        "AddScore",      "UpdateScoreText", "PlayerMove", "AddDiamond",
    "UpdateDiamondText", "ShowGameOverPanel", "ShowShopPanel", "ShowMainPanel",   "ChangeSkin", "Hint",
    "ShowResetPanel",    "ShowRankPanel",     "PlayClikAudio", "IsMusicOn",
};

// The member name, or the number for a value that is not a member (as the platform prints such values).
inline std::string ToString(EventDefine value) {
    auto index = static_cast<std::int32_t>(value);
    if (index >= 0 && index < static_cast<std::int32_t>(kEventDefineNames.size())) {
        return std::string(kEventDefineNames[static_cast<size_t>(index)]);
    }
    return std::to_string(index);
}

}  // namespace pellora
