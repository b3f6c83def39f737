#pragma once
// The game's advertisement placement names and the economy defaults of the services layer.
#include <optional>
#include <string>

namespace pellora {

struct Const {
    static constexpr const char* interstitial_gameover = "interstitial_gameover";
    static constexpr const char* interstitial_homepage = "interstitial_homepage";

    static constexpr const char* show_reward_offlineearning = "show_reward_offlineearning";
    static constexpr const char* show_reward_supplypackage = "show_reward_supplypackage";
    static constexpr const char* show_reward_luckybox = "show_reward_luckybox";
    static constexpr const char* show_reward_earning3X = "show_reward_earning3X";
    static constexpr const char* show_reward_victory = "show_reward_victory";
    static constexpr const char* show_reward_energy = "show_reward_energy";
    // The trailing blank is part of the name the ad account knows.
    static constexpr const char* show_reward_guntrail = "show_reward_guntrail ";

    static constexpr const char* reward_offlineearning = "reward_offlineearning";
    static constexpr const char* reward_supplypackage = "reward_supplypackage";
    static constexpr const char* reward_luckybox = "reward_luckybox";
    static constexpr const char* reward_earning3X = "reward_earning3X";
    static constexpr const char* reward_victory = "reward_victory";
    static constexpr const char* reward_energy = "reward_energy";
    static constexpr const char* reward_guntrial = "reward_guntrial";
    static constexpr const char* reward_diamandshop = "reward_diamandshop";
    static constexpr const char* reward_turntable = "reward_turntable";
    static constexpr const char* reward_failearning3X = "reward_failearning3X";
    static constexpr const char* reward_failsupplybox = "reward_failsupplybox";
    static constexpr const char* reward_newlevelgun = "reward_newlevelgun";

    // Not read by this game; kept for the shared services layer.
    static inline int Default_Gold = 1000;
    static inline int Default_Diamond = 0;
    static inline int Default_Stamina = 100;
    static inline int Default_RevertStamina = 10;
    static inline int Default_RecoverTime = 10;
    static inline int Default_OnceGameStamina = 5;
    static inline int Default_Sensitivity = 15;
    static inline int Default_AcceleratedTime = 150;
    static inline int Default_AcceleratedRewardNun = 6;
    static inline int Default_GiftBoxNum = 6;
    static inline int Default_OfflineTime = 300;
    static inline int Default_AdReward_Stamina = 1;
    static inline bool isInit = false;

    // The analytics token of a rewarded placement (six lowercase letters and digits); nothing for
    // every other name.
    static std::optional<std::string> RewardToken(const std::string& placementName);
};

}  // namespace pellora
