#pragma once
// Role information sent to the host as JSON, one member per field in field order.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace pellora {

struct GameRoleInfo {
    std::string serverId;
    std::string serverName;
    std::string platformUId;
    std::string roleId;
    std::string roleName;
    std::int32_t roleLevel = 0;
    std::int32_t vipLevel = 0;
    std::int64_t roleExp = 0;
    std::int64_t roleCTime = 0;
    std::int64_t loginTime = 0;
    std::int64_t logoutTime = 0;
    std::int64_t onlineTime = 0;
    std::string guildId;
    std::string guildName;
    std::int32_t guildLevel = 0;
    std::string guildLeaderUserId;
    std::string guildLeaderRoleId;
    std::string guildLeaderName;
    std::int64_t battleStrength = 0;
    std::int64_t roleBalance = 0;

    nlohmann::ordered_json ToJson() const;
};

}  // namespace pellora
