// Libraries the program loads by name are invisible to the package tools: each one the code names
// must be on the list the Debian package declares dependencies for (cmake/Package.cmake), which
// scripts/check-install checks against the built package.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/ProgramRun.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;

TEST(LoadedLibraries, EveryLibraryTheCodeLoadsByNameIsOnThePackagesList) {
    const fs::path root = PELLORA_SOURCE_DIR;
    const std::string package = ReadText(root / "cmake/Package.cmake");
    std::smatch line;
    ASSERT_TRUE(std::regex_search(package, line, std::regex(R"(\nset\(PELLORA_LOADED_LIBRARIES ([^)]*)\))")));
    std::set<std::string> listed;
    std::istringstream names(line[1].str());
    for (std::string name; names >> name;) listed.insert(name);

    // A quoted file name of a shared library: "libasound.so.2".
    const std::regex named(R"re("(lib[A-Za-z0-9_+.-]*\.so(?:\.[0-9]+)*)")re");
    std::set<std::string> loaded;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string code = ReadText(entry.path());
        for (std::sregex_iterator it(code.begin(), code.end(), named), end; it != end; ++it) {
            loaded.insert((*it)[1].str());
            // The game's own network module is in the package itself (its libraries are read from it).
            if ((*it)[1].str().starts_with("libpellora")) continue;
            EXPECT_TRUE(listed.count((*it)[1].str()))
                << entry.path() << " loads " << (*it)[1] << ", which the package does not declare";
        }
    }
    // The scan finds what it must.
    EXPECT_TRUE(loaded.count("libSDL2_mixer-2.0.so.0"));
    EXPECT_TRUE(loaded.count("libasound.so.2"));
    EXPECT_TRUE(loaded.count("libpellora-http.so"));
}

}  // namespace
}  // namespace pellora::test
