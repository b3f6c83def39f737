/*
 * Looks up the analytics token of a rewarded placement in a fixed table that is built on the first
 * call and kept.
 */
#include "services/Const.h"

#include <map>

namespace pellora {

std::optional<std::string> Const::RewardToken(const std::string& placementName) {
    // The analytics account's event tokens, one per rewarded placement.
    static const std::map<std::string, std::string> kTokens = {
        {reward_offlineearning, "k3v9qa"}, {reward_supplypackage, "p7x2md"}, {reward_luckybox, "w4n8cz"},
        {reward_earning3X, "h6t1rb"},      {reward_victory, "f2j5ye"},       {reward_energy, "m9d3ku"},
        {reward_guntrial, "s1q7gl"},       {reward_diamandshop, "a8e4vn"},   {reward_turntable, "c5w0ti"},
        {reward_failearning3X, "r3y6ho"},  {reward_failsupplybox, "u0b9xp"}, {reward_newlevelgun, "e7l2fs"},
    };
    // The match is exact and case-sensitive. The show_reward_ names are not keys, so they give
    // nullopt just like unknown names.
    auto it = kTokens.find(placementName);
    if (it == kTokens.end()) return std::nullopt;
    return it->second;
}

}  // namespace pellora
