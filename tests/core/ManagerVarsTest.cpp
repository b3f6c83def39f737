/*
 * Checks how the game's configuration record gets its values: built in code, loaded through the
 * shared getter, or read from a JSON file by path. The getter tests rely on an engine fixture
 * being set up first, since its assets decide whether a record or an empty reference comes back.
 * The refusal tests write small JSON texts to a temporary folder and pass them to one helper,
 * which checks both the exception type and its message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ManagerVars.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(ManagerVars, ARecordMadeInCodeHasTheSpacingDefaultsAndEmptyLists) {
    ManagerVars vars;
    EXPECT_FLOAT_EQ(vars.nextXPos, 0.554f);
    EXPECT_FLOAT_EQ(vars.nextYPos, 0.645f);
    int lists = 0;
    ManagerVars::ForEachField(vars, [&](const char*, auto& field) {
        // The visitor is instantiated for each field type, so the test must be `if constexpr`:
        // `field.empty()` would not compile for a float. Strings also have `size()` and `begin()`,
        // hence their explicit exclusion from the count.
        if constexpr (requires {
                          field.size();
                          field.begin();
                      } &&
                      !std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>) {
            ++lists;
            EXPECT_TRUE(field.empty());
        }
    });
    EXPECT_EQ(lists, 9);
    EXPECT_FALSE(vars.characterPre);
    EXPECT_FALSE(vars.musicOn);
}

class ManagerVarsAssetTest : public EngineTest {
protected:
    ManagerVarsAssetTest() : EngineTest("core") {}
};

TEST_F(ManagerVarsAssetTest, TheStoredAssetIsLoadedOnceAndSharedByEveryCaller) {
    auto vars = ManagerVars::GetManagerVars();
    // A fatal check, because the lines below dereference the result; the size check likewise
    // guards indexes 0 and 2.
    ASSERT_TRUE(vars);
    EXPECT_EQ(ManagerVars::GetManagerVars(), vars);
    ASSERT_EQ(vars->skinSpriteList.size(), 3u);
    EXPECT_EQ(vars->skinSpriteList[0], vars->skinSpriteList[2]) << "one sprite resource, named three times";
    EXPECT_EQ(vars->skinSpriteList[0]->width(), 8);
    ASSERT_TRUE(vars->characterPre);
    EXPECT_EQ(vars->characterPre->root().name(), "Plain");
    EXPECT_EQ(vars->grassPlatformGroup.size(), 2u);
    EXPECT_TRUE(vars->winterPlatformGroup.empty());
    EXPECT_FALSE(vars->spikePlatformRight);
    EXPECT_EQ(vars->skinNameList, (std::vector<std::string>{"Green", "Greener", "Greenest"}));
    EXPECT_EQ(vars->skinPrice, (std::vector<std::int32_t>{0, 100, 250}));
    EXPECT_FLOAT_EQ(vars->nextXPos, 0.5f);    // stored
    EXPECT_FLOAT_EQ(vars->nextYPos, 0.645f);  // left out: the default
    ASSERT_TRUE(vars->jumpClip);
    EXPECT_EQ(vars->jumpClip->name(), "Audio/jump");
    EXPECT_GT(vars->buttonClip->length(), 0.0f);
}

// The asset now in `file` (written from `content`) is refused with a message naming the file and
// containing `expected`.
void ExpectRefused(const std::filesystem::path& file, const std::string& content,
                   const std::string& expected) {
    try {
        ManagerVars::LoadFile(file);
        // Reached only if the load returns normally. An exception of another type passes this
        // handler and fails the calling test.
        ADD_FAILURE() << content;
    } catch (const FormatError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
}

TEST_F(ManagerVarsAssetTest, AMalformedAssetIsAFormatErrorNamingFileAndMember) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"skinSpriteList": ["Sprites/Nope"]})", "ManagerVars.skinSpriteList"},
        {R"({"characterPre": "Prefabs/Nope"})", "ManagerVars.characterPre"},
        {R"({"skinPrice": ["free"]})", "ManagerVars.skinPrice"},
        {R"({"nextXPos": "far"})", "ManagerVars.nextXPos"},
        {R"({"skinSpriteLists": []})", "unknown member 'skinSpriteLists'"},
        {R"([1, 2])", "one JSON object"},
        {R"({"skinPrice": [)", "not valid JSON"},
    };
    for (const auto& [content, expected] : cases) {
        const auto file = dir.path() / "ManagerVarsContainer.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded. Opening it also truncates the previous case's text.
        std::ofstream(file) << content;
        ExpectRefused(file, content, expected);
    }
}

TEST_F(ManagerVarsAssetTest, NumbersMustFitTheirMembersExactly) {
    TempDir dir;
    const auto file = dir.path() / "ManagerVarsContainer.json";
    // The integers lie just outside the 32-bit range, far outside it, or have a fraction. 1e300
    // and -3.5e38 exceed a float, whereas 3.4e38 still fits one, so only the -100 to 100 limit
    // refuses it.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {R"({"skinPrice": [2147483648]})", "ManagerVars.skinPrice[0]"},  // would wrap to a negative price
        {R"({"skinPrice": [0, -2147483649]})", "ManagerVars.skinPrice[1]"},
        {R"({"skinPrice": [1.9]})", "ManagerVars.skinPrice[0]"},
        {R"({"skinPrice": [18446744073709551615]})", "ManagerVars.skinPrice[0]"},
        {R"({"nextXPos": 1e300})", "ManagerVars.nextXPos"},
        {R"({"nextYPos": -3.5e38})", "ManagerVars.nextYPos"},
        // Far beyond the screen, platform positions soon leave what the physics engine can hold.
        {R"({"nextXPos": 3.4e38})", "ManagerVars.nextXPos': expected a number from -100 to 100"},
        {R"({"nextYPos": -100.5})", "ManagerVars.nextYPos"},
        {R"({"bad\n\u001b[1mkey": 1})", R"(unknown member 'bad\n\x1B[1mkey')"},  // quoted escaped
    };
    for (const auto& [content, expected] : refused) {
        std::ofstream(file) << content;
        ExpectRefused(file, content, expected);
    }
    // Accepted edge values: both 32-bit limits, a whole number written as 100.0, and -100, which
    // shows that the lower bound is inclusive.
    std::ofstream(file) << R"({"skinPrice": [2147483647, -2147483648, 100.0], "nextXPos": -100, "nextYPos": 2})";
    const auto vars = ManagerVars::LoadFile(file);
    EXPECT_EQ(vars->skinPrice, (std::vector<std::int32_t>{2147483647, -2147483648, 100}));
    EXPECT_EQ(vars->nextXPos, -100.0f);
    EXPECT_EQ(vars->nextYPos, 2.0f);
}

class ManagerVarsMissingTest : public EngineTest {};  // the engine fixture has no configuration asset

TEST_F(ManagerVarsMissingTest, AMissingAssetGivesAnEmptyReference) {
    // Absence is reported by a reference that tests false, not by an exception as for malformed
    // content, so callers must check it before use.
    EXPECT_FALSE(ManagerVars::GetManagerVars());
}

}  // namespace
}  // namespace pellora::test
