/*
 * Builds the JSON form of a role from the current field values, leaving nothing out: unset texts
 * go out as "" and unset numbers as 0.
 */
#include "services/GameRoleInfo.h"

namespace pellora {

nlohmann::ordered_json GameRoleInfo::ToJson() const {
    // The ordered type keeps insertion order, where plain json would sort by name, so the order of
    // these lines is the output order.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["serverId"] = serverId;
    j["serverName"] = serverName;
    j["platformUId"] = platformUId;
    j["roleId"] = roleId;
    j["roleName"] = roleName;
    j["roleLevel"] = roleLevel;
    j["vipLevel"] = vipLevel;
    j["roleExp"] = roleExp;
    j["roleCTime"] = roleCTime;
    j["loginTime"] = loginTime;
    j["logoutTime"] = logoutTime;
    j["onlineTime"] = onlineTime;
    j["guildId"] = guildId;
    j["guildName"] = guildName;
    j["guildLevel"] = guildLevel;
    j["guildLeaderUserId"] = guildLeaderUserId;
    j["guildLeaderRoleId"] = guildLeaderRoleId;
    j["guildLeaderName"] = guildLeaderName;
    j["battleStrength"] = battleStrength;
    j["roleBalance"] = roleBalance;
    return j;
}

}  // namespace pellora
