/*
 * Checks that control characters and invalid UTF-8 are turned into visible escapes before text
 * reaches a log or an error message. The first test covers the escaping function itself; the
 * others send such text through Debug::LogError and through the scene loader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"
#include "platform/engine/ObjectLoader.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/TextEscape.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

TEST(TextEscape, ControlCharactersAndBrokenBytesBecomeEscapes) {
    struct Case {
        std::string in, out;
    };
    // The string with a NUL needs its length of 7, or it would end at the NUL. The C1 case is
    // split into two literals because \x9B followed by 31 would be read as one longer hex escape.
    // Backslashes stay as they are, which is what makes a second pass change nothing.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"tab\there", "tab\\there"},
        {"\x1B[31mred", "\\x1B[31mred"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7F", "del\\x7F"},
        {"c1 \xC2\x9B"
         "31m",
         "c1 \\u009B31m"},                      // U+009B, the one-character CSI
        {"lone \x9B byte", "lone \\x9B byte"},  // not UTF-8
        {"\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9"},  // text is kept
        {"back\\slash", "back\\slash"},
        {"\xC0\xAF", "\\xC0\\xAF"},  // overlong
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextEscape::Controls(c.in), c.out) << testing::PrintToString(c.in);
        EXPECT_EQ(TextEscape::Controls(c.out), c.out) << "escaping twice changes nothing";
    }
}

TEST(TextEscape, TheDebugLogWritesOneLineWithoutControlCharacters) {
    std::vector<std::string> lines;
    Debug::SetSink([&](const std::string&, const std::string& message) { lines.push_back(message); });
    testing::internal::CaptureStderr();
    Debug::LogError("no object 'A\nB\x1B[2J'");
    const std::string written = testing::internal::GetCapturedStderr();
    // The sink refers to the local lines, so it must be removed before the test returns.
    Debug::SetSink({});
    EXPECT_EQ(written, "[error] no object 'A\\nB\\x1B[2J'\n");
    EXPECT_EQ(lines, std::vector<std::string>{"no object 'A\\nB\\x1B[2J'"});
}

TEST(TextEscape, SceneLoadErrorsQuoteFileDataEscaped) {
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "Scenes");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"objects":[{"name":"X","components":[{"type":"Bad\n\u001b[31mType"}]}]})",
         "unknown component type 'Bad\\n\\x1B[31mType'"},
        {R"({"objects":[{"name":"X\u001b]0;owned\u0007","tag":"Nope"}]})",
         "object 'X\\x1B]0;owned\\x07': unknown tag 'Nope'"},
        {R"({"objects":[], "key\r\n":1})", "unknown key 'key\\r\\n'"},
    };
    for (const auto& [content, expected] : cases) {
        // The temporary stream is closed at the end of this statement, so the loader reads a
        // complete file. Each case overwrites the one before.
        std::ofstream(assets.path() / "Scenes" / "Evil.scene.json") << content;
        try {
            ObjectLoader::LoadSceneFile(assets.path(), "Evil", 0, ProjectSettings{});
            ADD_FAILURE() << content;
        } catch (const FormatError& e) {
            const std::string message = e.what();
            // Searches for a part, as the message may say more around it, such as the file.
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace pellora::test
