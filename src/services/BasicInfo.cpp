/*
 * Copies the members of a JSON object into a BasicInfo, with one Read call per field. Read finds
 * the member, checks its JSON type against the field's C++ type and assigns it; an absent or null
 * member leaves the field's default. The first mistyped member ends the whole conversion with an
 * exception, so callers never receive a half-filled record.
 */
#include "services/BasicInfo.h"

#include "platform/engine/Errors.h"

namespace pellora {

namespace {
template <typename T>
void Read(const nlohmann::json& object, const char* name, T& field) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    try {
        if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) throw FormatError("");
            field = it->template get<std::string>();
        } else {
            // Numbers must be JSON integers: "5" and 5.0 are both refused. The value is taken as
            // 64 bits first, so 3000000000 fails the range test instead of wrapping when narrowed.
            if (!it->is_number_integer()) throw FormatError("");
            auto v = it->template get<std::int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) throw FormatError("");
            field = static_cast<T>(v);
        }
    } catch (const std::exception&) {
        // Replaces the empty errors thrown above with one that names the member but not its value.
        throw FormatError(std::string("BasicInfo: member '") + name + "' has the wrong type");
    }
}
}  // namespace

BasicInfo BasicInfo::FromJson(const nlohmann::json& o) {
    // Needed because find on an array or a number just reports nothing found, which would yield a
    // record full of defaults.
    if (!o.is_object()) throw FormatError("BasicInfo: not a JSON object");
    BasicInfo b;
    Read(o, "gameId", b.gameId);
    Read(o, "channelId", b.channelId);
    Read(o, "channelIdSecond", b.channelIdSecond);
    Read(o, "sdkVersion", b.sdkVersion);
    Read(o, "osVersion", b.osVersion);
    Read(o, "manufacturer", b.manufacturer);
    Read(o, "model", b.model);
    Read(o, "terminal", b.terminal);
    Read(o, "imei", b.imei);
    Read(o, "imsi", b.imsi);
    Read(o, "deviceId", b.deviceId);
    Read(o, "uniqueId", b.uniqueId);
    Read(o, "adjustAdId", b.adjustAdId);
    Read(o, "versionCode", b.versionCode);
    Read(o, "versionName", b.versionName);
    Read(o, "packageName", b.packageName);
    Read(o, "screenWidth", b.screenWidth);
    Read(o, "screenHeight", b.screenHeight);
    Read(o, "densityDpi", b.densityDpi);
    Read(o, "networkType", b.networkType);
    Read(o, "language", b.language);
    Read(o, "regions", b.regions);
    Read(o, "abTestFlag", b.abTestFlag);
    return b;
}

}  // namespace pellora
