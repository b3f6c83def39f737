// The options a player can read about: the README's table, --help and the man page name the same
// ones, so an option added in one place and forgotten in another fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>

#include "PelloraVersion.h"
#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// Every "--name" in the text (lower-case letters, digits and hyphens after the first letter).
std::set<std::string> LongOptions(const std::string& text) {
    std::set<std::string> found;
    for (auto at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        auto end = at + 2;
        if (end >= text.size() || !std::islower(static_cast<unsigned char>(text[end]))) continue;
        while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) ||
                                     std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-'))
            ++end;
        found.insert(text.substr(at, end - at));
        at = end - 2;
    }
    return found;
}

// The first column of the README's table of options ("| `--data-dir DIR` | ...").
std::set<std::string> ReadmeOptions() {
    std::istringstream readme(ReadText(std::filesystem::path(PELLORA_SOURCE_DIR) / "README.md"));
    std::set<std::string> found;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| `--", 0) != 0) continue;
        auto first = LongOptions(line.substr(0, line.find('|', 1)));
        found.insert(first.begin(), first.end());
    }
    return found;
}

// The OPTIONS section of the man page source, with roff's escaped hyphens read as hyphens.
std::set<std::string> ManPageOptions() {
    std::string page = ReadText(std::filesystem::path(PELLORA_SOURCE_DIR) / "data/pellora.6.in");
    auto from = page.find(".SH OPTIONS"), to = page.find(".SH", from + 1);
    EXPECT_NE(from, std::string::npos) << "no OPTIONS section";
    std::string options = page.substr(from, to - from);
    for (auto at = options.find("\\-"); at != std::string::npos; at = options.find("\\-", at))
        options.erase(at, 1);
    return LongOptions(options);
}

TEST(OptionDocs, ReadmeHelpAndManPageNameTheSameOptions) {
    auto readme = ReadmeOptions();
    ASSERT_TRUE(readme.count("--data-dir") && readme.count("--record")) << "README options table not found";
    TempDir dir;
    ProgramResult help = RunProgram(dir.path(), "--help");
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(LongOptions(help.out), readme) << help.out;
    EXPECT_EQ(ManPageOptions(), readme);
}

TEST(OptionDocs, VersionPrintsTheNameAndTheProjectVersion) {
    TempDir dir;
    ProgramResult r = RunProgram(dir.path(), "--version");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("Pellora ") + kPelloraVersion + "\n");
}

}  // namespace
}  // namespace pellora::test
