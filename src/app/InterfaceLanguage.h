#pragma once
// Sets the interface's language for a run: --lang, else the settings' choice, else the locale,
// else English.
#include <filesystem>
#include <string>

namespace pellora {

class InterfaceLanguage {
public:
    // The folder of compiled catalogs: "locale" beside the scenes in the assets folder when an
    // installation put it there, else the build's.
    static std::filesystem::path CatalogDir(const std::filesystem::path& assetsDir);
    // Loads the chosen language's catalog. A missing catalog is a warning: the run goes on with the
    // source strings.
    static void SetUp(const std::string& option, const std::filesystem::path& assetsDir);
};

}  // namespace pellora
