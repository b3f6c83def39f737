/*
 * Hands GameSettings the catalog folder first, then the language to apply.
 */
#include "app/InterfaceLanguage.h"

#include "core/GameSettings.h"

namespace pellora {

std::filesystem::path InterfaceLanguage::CatalogDir(const std::filesystem::path& assetsDir) {
    // With an error code the check does not throw on a file system error: an unreadable path falls
    // back to the build's folder.
    std::error_code ec;
    if (std::filesystem::is_directory(assetsDir / "locale", ec)) return assetsDir / "locale";
    return PELLORA_LOCALE_DIR;
}

void InterfaceLanguage::SetUp(const std::string& option, const std::filesystem::path& assetsDir) {
    GameSettings::SetCatalogDir(CatalogDir(assetsDir));
    GameSettings::ApplyLanguage(option.empty() ? GameSettings::Language() : option);
}

}  // namespace pellora
