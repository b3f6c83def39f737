/*
 * Chooses the run's language, finds the folder with its compiled catalog and loads it, turning a
 * failed load into a warning.
 */
#include "app/InterfaceLanguage.h"

#include "platform/engine/Debug.h"
#include "platform/locale/Catalog.h"
#include "platform/locale/LanguageChoice.h"

namespace pellora {

std::filesystem::path InterfaceLanguage::CatalogDir(const std::filesystem::path& assetsDir) {
    std::error_code ec;
    // The error_code form makes a folder that cannot be examined count as absent instead of
    // throwing, and the build's folder is used.
    if (std::filesystem::is_directory(assetsDir / "locale", ec)) return assetsDir / "locale";
    return PELLORA_LOCALE_DIR;
}

void InterfaceLanguage::SetUp(const std::string& option, const std::filesystem::path& assetsDir) {
    const std::string language = LanguageChoice::Choose(option);
    try {
        Catalog::Load(CatalogDir(assetsDir), language);
        Debug::Log("interface language: " + language);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string(e.what()) + "; the interface shows its texts untranslated");
    }
}

}  // namespace pellora
