/*
 * Finds the ad application key, checks its shape and returns it, or raises FormatError. A
 * non-empty environment variable wins, and only without one does AdAppKey open the file chosen by
 * SettingsFile. Both sources pass the same check, and nothing is cached, so each call reads again.
 */
#include "services/ServiceSettings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/AssetsLocation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Errors.h"

namespace pellora {

namespace {
std::filesystem::path SettingsFile() {
    if (Engine* e = Engine::TryCurrent()) {
        auto file = e->assetsDir() / ServiceSettings::kFileName;
        // An engine without the file falls through to the default folder; the returned path may
        // not exist.
        if (std::filesystem::exists(file)) return file;
    }
    return AssetsLocation::Folder() / ServiceSettings::kFileName;
}
}  // namespace

bool ServiceSettings::IsValidAdAppKey(const std::string& key) {
    if (key.size() != 8) return false;
    // As unsigned char, because std::isxdigit is undefined for negative values.
    for (unsigned char c : key)
        if (!std::isxdigit(c)) return false;
    return true;
}

std::string ServiceSettings::AdAppKey() {
    std::string key;
    std::string source;
    if (const char* env = std::getenv(kKeyVariable); env && *env) {
        key = env;
        source = kKeyVariable;
    } else {
        auto file = SettingsFile();
        source = file.string();
        std::ifstream in(file);
        if (!in) throw FormatError("ad application key: cannot read " + source);
        // Parsing without exceptions turns malformed JSON into a discarded value, which then
        // raises FormatError.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("adAppKey") || !j["adAppKey"].is_string())
            throw FormatError("ad application key: " + source + " has no text member \"adAppKey\"");
        key = j["adAppKey"].get<std::string>();
    }
    // The key itself is not quoted: it is a credential of the ad account.
    if (!IsValidAdAppKey(key))
        throw FormatError("ad application key from " + source + " is not 8 hexadecimal characters");
    return key;
}

}  // namespace pellora
