// PELLORA_ASSETS from outside: the program reads the folder it names, and a folder without the
// game's assets is a clear error instead of a run of empty scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(AssetsFolder, TheVariableNamesTheFolderReadAndAnEmptyOneFails) {
    TempDir dir;
    auto copy = dir.path() / "elsewhere";
    std::filesystem::copy(std::filesystem::path(PELLORA_SOURCE_DIR) / "assets", copy,
                          std::filesystem::copy_options::recursive);
    // --verbose: the folder read is a debug line.
    ProgramResult r = RunProgram(dir.path(), "--headless --verbose --scene Demo --frames 2", "",
                                 "PELLORA_ASSETS=\"" + copy.string() + "\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("assets folder: " + copy.string() + "\n"), std::string::npos) << r.err;

    auto empty = dir.path() / "empty";
    std::filesystem::create_directory(empty);
    r = RunProgram(dir.path(), "--headless --scene Demo --frames 2", "",
                   "PELLORA_ASSETS=\"" + empty.string() + "\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no game assets in " + empty.string() + "; set PELLORA_ASSETS"), std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace pellora::test
