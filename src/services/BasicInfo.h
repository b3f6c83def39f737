#pragma once
// Device and application information, read from a JSON object whose member names are the field names.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace pellora {

struct BasicInfo {
    std::int32_t gameId = 0;
    std::int32_t channelId = 0;
    std::int32_t channelIdSecond = 0;
    std::string sdkVersion;
    std::string osVersion;
    std::string manufacturer;
    std::string model;
    std::int32_t terminal = 0;
    std::string imei;
    std::string imsi;
    std::string deviceId;
    std::string uniqueId;
    std::string adjustAdId;
    std::int32_t versionCode = 0;
    std::string versionName;
    std::string packageName;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t densityDpi = 0;
    std::string networkType;
    std::string language;
    std::string regions;
    std::string abTestFlag;

    // Each member named like a field fills it; other members are ignored. A member of the wrong
    // type raises FormatError.
    static BasicInfo FromJson(const nlohmann::json& object);
};

}  // namespace pellora
