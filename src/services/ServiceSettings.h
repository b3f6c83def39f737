#pragma once
// Settings of the platform services that must not live in code: the ad-mediation SDK's
// application key (8 hexadecimal characters). Read from the environment variable
// PELLORA_AD_APP_KEY, else from "ServiceSettings.json" ({"adAppKey": "..."}) in the assets folder.
#include <string>

namespace pellora {

class ServiceSettings {
public:
    static constexpr const char* kFileName = "ServiceSettings.json";
    static constexpr const char* kKeyVariable = "PELLORA_AD_APP_KEY";

    // Raises FormatError when the key is missing or not 8 hexadecimal characters.
    static std::string AdAppKey();
    static bool IsValidAdAppKey(const std::string& key);
};

}  // namespace pellora
