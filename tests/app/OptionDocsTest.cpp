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

// A player's first questions (how do I play, how do I quit, where are the settings) are answered
// by --help and the man page, and by the README before anything about building.
TEST(OptionDocs, HelpManPageAndReadmeTellHowToPlayQuitAndSetUp) {
    TempDir dir;
    ProgramResult help = RunProgram(dir.path(), "--help");
    ASSERT_EQ(help.status, 0) << help.err;
    const std::string page = ReadText(std::filesystem::path(PELLORA_SOURCE_DIR) / "data/pellora.6.in");
    const auto controls = page.find(".SH CONTROLS"), settings = page.find(".SH SETTINGS");
    ASSERT_NE(controls, std::string::npos);
    ASSERT_NE(settings, std::string::npos);
    const std::string manControls = page.substr(controls, settings - controls);
    const std::string manSettings = page.substr(settings, page.find(".SH", settings + 1) - settings);
    for (const char* word : {"mouse", "touch", "keys", "controller", "Escape", "quit", "A presses", "Start"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(help.out.find(word), std::string::npos);
    }
    for (const char* word : {"Mouse", "touch", "Keys", "Controller", "Escape", "quit", "A presses", "Start"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(manControls.find(word), std::string::npos);
    }
    for (const std::string& text : {help.out, manSettings}) {
        for (const char* word : {"music volume", "effects volume", "language", "fullscreen", "next start"}) {
            SCOPED_TRACE(word);
            std::string lower = text;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The man page says "full screen", as its prose does elsewhere.
            std::string found = word;
            if (lower.find(found) == std::string::npos && found == "fullscreen") found = "full screen";
            EXPECT_NE(lower.find(found), std::string::npos);
        }
    }

    const std::string readme = ReadText(std::filesystem::path(PELLORA_SOURCE_DIR) / "README.md");
    const auto howTo = readme.find("\n## How to play\n");
    ASSERT_NE(howTo, std::string::npos);
    EXPECT_EQ(readme.find("\n## "), howTo) << "the first section";
    EXPECT_LT(howTo, readme.find("scripts/play")) << "before the build details";
    const std::string play = readme.substr(howTo, readme.find("\n## ", howTo + 1) - howTo);
    for (const char* word : {"mouse", "keys", "controller", "Quit Pellora?", "settings"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(play.find(word), std::string::npos);
    }
    // The benchmarks' internals under one heading, the last one.
    const auto bench = readme.find("\n## Benchmarks and performance internals\n");
    ASSERT_NE(bench, std::string::npos);
    EXPECT_EQ(readme.find("\n## ", bench + 1), std::string::npos);
    EXPECT_GT(readme.find("\n### Headless speed\n"), bench);
    EXPECT_GT(readme.find("\n### Start-up and memory\n"), bench);
}

TEST(OptionDocs, VersionPrintsTheNameAndTheProjectVersion) {
    TempDir dir;
    ProgramResult r = RunProgram(dir.path(), "--version");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("Pellora ") + kPelloraVersion + "\n");
}

}  // namespace
}  // namespace pellora::test
