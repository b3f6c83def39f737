// Where the interface's catalogs come from: a locale folder in the assets folder wins over the one
// the program was built or installed with.
#include <gtest/gtest.h>

#include <fstream>

#include "app/InterfaceLanguage.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(InterfaceLanguage, CatalogsInTheAssetsFolderWinOverTheBuiltInOnes) {
    TempDir with, without, file;
    std::filesystem::create_directory(with.path() / "locale");
    std::ofstream(file.path() / "locale") << "a file, not a folder";
    EXPECT_EQ(InterfaceLanguage::CatalogDir(with.path()), with.path() / "locale");
    const std::filesystem::path builtIn = InterfaceLanguage::CatalogDir(without.path());
    EXPECT_NE(builtIn, without.path() / "locale");
    EXPECT_FALSE(builtIn.empty());
    EXPECT_EQ(InterfaceLanguage::CatalogDir(file.path()), builtIn);
}

}  // namespace
}  // namespace pellora::test
