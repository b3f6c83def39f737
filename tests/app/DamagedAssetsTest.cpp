// Damaged game assets from outside: each one ends the run with status 1 and one line naming the
// file and the member, never a crash, an endless recursion or an assertion in the physics engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ProgramRun.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;

// Swaps the first occurrence of `from` and leaves the rest of the file as it was. The text must
// match to the byte, spaces included. When it is not there, the assertion leaves only this
// function, with the file untouched, so the test has to ask HasFatalFailure() afterwards.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The first "name": [...] in the file, its list replaced.
void ReplaceList(const fs::path& file, const std::string& name, const std::string& list) {
    std::string text = ReadText(file);
    const auto key = text.find("\"" + name + "\"");
    ASSERT_NE(key, std::string::npos) << file << ": " << name;
    // The list ends at the first ']' after its '[', so only a flat list can be replaced. Both
    // brackets go with it: for "[1, 2]" close - open is 5, and 6 characters are replaced, which is
    // why `list` brings its own brackets.
    const auto open = text.find('[', key), close = text.find(']', open);
    text.replace(open, close - open + 1, list);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A child made from `name` at the start of the template's children.
void IncludeTemplate(const fs::path& file, const std::string& name) {
    const std::string child = R"({"template": ")" + name + R"("})";
    // An existing list gets the new child in front, followed by a comma, so it must already hold
    // an element for the result to stay valid JSON. Without a list, a new "children" member goes
    // in right after the file's first brace.
    if (ReadText(file).find("\"children\": [") != std::string::npos)
        Replace(file, "\"children\": [", "\"children\": [" + child + ", ");
    else
        Replace(file, "{", "{\"children\": [" + child + "], ");
}

// Each case damages its own fresh copy of the assets, runs the program on that copy through
// PELLORA_ASSETS, and checks the exit status and the single line left on standard error.
TEST(DamagedAssets, EachEndsTheRunWithOneLineNamingTheFileAndTheMember) {
    const fs::path source = fs::path(PELLORA_SOURCE_DIR) / "assets";
    struct Case {
        const char* name;
        // Receives the copied folder, never the source tree.
        std::function<void(const fs::path& assets)> damage;
        // Each part is searched for on its own, so their order in the line is not checked.
        std::vector<std::string> said;  // parts of the one line on standard error
    };
    const Case cases[] = {
        {"settings that are not JSON",
         [](const fs::path& a) { std::ofstream(a / "ProjectSettings.json", std::ios::trunc) << "garbage"; },
         {"ProjectSettings.json: ", "parse error"}},
        {"settings cut short",
         [](const fs::path& a) {
             const std::string text = ReadText(a / "ProjectSettings.json");
             std::ofstream(a / "ProjectSettings.json", std::ios::trunc) << text.substr(0, text.size() / 2);
         },
         {"ProjectSettings.json: ", "parse error"}},
        {"a configuration that is not JSON",
         [](const fs::path& a) {
             std::ofstream(a / "Resources/ManagerVarsContainer.json", std::ios::trunc) << "{garbage";
         },
         {"Resources/ManagerVarsContainer.json: is not valid JSON"}},
        {"a sound the configuration names",
         [](const fs::path& a) {
             // The RIFF and WAVE marks are in place, but only four bytes follow them, too few for
             // a chunk header. The message must name both the configuration field and the sound
             // file.
             std::ofstream(a / "Resources/Audio/jump.wav", std::ios::binary | std::ios::trunc)
                 << "RIFF1234WAVEjunk";
         },
         {"Resources/ManagerVarsContainer.json: field 'ManagerVars.jumpClip': ",
          "Resources/Audio/jump.wav: "}},
        {"a platform spacing of 1e38",
         [](const fs::path& a) { Replace(a / "Resources/ManagerVarsContainer.json", "0.554", "1e38"); },
         {"Resources/ManagerVarsContainer.json: field 'ManagerVars.nextXPos': expected a number from -100 to "
          "100"}},
        {"a milestone count of -5",
         [](const fs::path& a) {
             Replace(a / "Scenes/Main.scene.json", "\"milestoneCount\": 10", "\"milestoneCount\": -5");
         },
         {"Scenes/Main.scene.json: field 'PlatformSpawner.milestoneCount': expected a whole number from 1 "
          "to"}},
        {"a collider 1e30 wide",
         [](const fs::path& a) {
             ReplaceList(a / "Resources/Prefabs/Diamond.template.json", "size", "[1e30, 1e30]");
         },
         {"Resources/Prefabs/Diamond.template.json: field 'BoxCollider2D.size': expected a number from -1000 "
          "to 1000"}},
        {"a camera placed at 1e30",
         [](const fs::path& a) {
             Replace(a / "Scenes/Main.scene.json", R"("position": [0, 0, -10])",
                     R"("position": [1e30, 0, -10])");
         },
         {"Scenes/Main.scene.json: field 'Main Camera.position': expected a number from -1e+06 to 1e+06"}},
        {"a template that includes itself",
         [](const fs::path& a) {
             IncludeTemplate(a / "Resources/Prefabs/Diamond.template.json", "Prefabs/Diamond");
         },
         {"Resources/Prefabs/Diamond.template.json: template 'Prefabs/Diamond' includes itself"}},
        {"two templates that include each other",
         [](const fs::path& a) {
             // The cycle needs both files changed. Either template may be the one reported, so the
             // expected parts stop before the name.
             IncludeTemplate(a / "Resources/Prefabs/Diamond.template.json", "Prefabs/DeathEffect");
             IncludeTemplate(a / "Resources/Prefabs/DeathEffect.template.json", "Prefabs/Diamond");
         },
         {"template 'Prefabs/", "includes itself (through 'Prefabs/"}},
        {"objects nested 100,000 deep",
         [](const fs::path& a) {
             // Builds valid JSON: 100,000 opened objects, one innermost leaf, then as many
             // closings. The depth limit must therefore be what stops it, not a parse error.
             std::string nested;
             for (int i = 0; i < 100000; ++i) nested += R"({"name": "x", "children": [)";
             nested += R"({"name": "x"})";
             for (int i = 0; i < 100000; ++i) nested += "]}";
             Replace(a / "Scenes/Main.scene.json", "\"objects\": [", "\"objects\": [" + nested + ",");
         },
         {"Scenes/Main.scene.json: objects are nested over 64 levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path assets = dir.path() / "assets";
        fs::copy(source, assets, fs::copy_options::recursive);
        c.damage(assets);
        // Without this, a replacement that found nothing would run the program on undamaged
        // assets.
        if (HasFatalFailure()) return;
        // Straight into a run, so the main scene and everything it needs are read at once.
        const ProgramResult r = RunProgram(dir.path(), "--headless --again --autoplay --seed 1 --frames 30",
                                           "", "PELLORA_ASSETS=\"" + assets.string() + "\"");
        EXPECT_EQ(r.status, 1) << r.err;
        std::string err = r.err;
        // A machine without a sound device says so first; that line is not about the assets.
        if (err.starts_with("[warning] no sound device")) err.erase(0, err.find('\n') + 1);
        // Empty output needs its own check: find() gives npos and size() - 1 wraps round to the
        // same value, so the one-line comparison below would pass.
        if (err.empty()) {
            ADD_FAILURE() << "nothing said";
            continue;
        }
        // The first newline must also be the last character: in "pellora: x\n", 11 characters
        // long, it is at index 10.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        EXPECT_TRUE(err.starts_with("pellora: ")) << err;
        for (const std::string& part : c.said) EXPECT_NE(err.find(part), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace pellora::test
