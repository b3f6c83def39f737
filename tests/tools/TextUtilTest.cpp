#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Errors.h"
#include "tools/TextUtil.h"

namespace pellora {
namespace {

struct Player {};
namespace inner {
struct Deep {};
}  // namespace inner

// A type whose formatter formats again through TextUtil, to show nested calls keep their text.
struct Nested {
    int v;
};

}  // namespace
}  // namespace pellora

template <>
struct fmt::formatter<pellora::Nested> : fmt::formatter<std::string> {
    auto format(const pellora::Nested& n, fmt::format_context& ctx) const {
        return fmt::formatter<std::string>::format(pellora::TextUtil::Format("<{0}>", n.v), ctx);
    }
};

namespace pellora {
namespace {

TEST(TextUtilFormat, PositionalPlaceholdersOverMixedTypes) {
    EXPECT_EQ(TextUtil::Format("{0}", 7), "7");
    EXPECT_EQ(TextUtil::Format("{0}", 0), "0");  // the number, not an absent argument array
    EXPECT_EQ(TextUtil::Format(std::string("{0}{1}"), 0, 0L), "00");
    EXPECT_EQ(TextUtil::Format("{1}-{0}", "a", 2.5), "2.5-a");
    EXPECT_EQ(TextUtil::Format("{0}{1}{2}{0}", std::string("x"), 'c', true), "xctruex");
    EXPECT_EQ(TextUtil::Format("{{{0}}} {{}}", 1.5f), "{1.5} {}");
    EXPECT_EQ(TextUtil::Format("[{0:>4}]", 42), "[  42]");
    EXPECT_EQ(TextUtil::Format(std::string("{0}/{1}"), std::string_view("s"), -3LL), "s/-3");
    // A null argument formats as nothing.
    const char* none = nullptr;
    EXPECT_EQ(TextUtil::Format("[{0}]", none), "[]");
}

TEST(TextUtilFormat, ArrayFormTakesAnyNumberOfArguments) {
    std::vector<TextUtil::FormatArg> args = {1, "two", 3.0, 'f', std::string("five")};
    EXPECT_EQ(TextUtil::Format("{4} {3} {2} {1} {0}", args), "five f 3 two 1");
    EXPECT_EQ(TextUtil::Format("{0}", &args), "1");
    std::vector<TextUtil::FormatArg> empty;
    EXPECT_EQ(TextUtil::Format("no args", empty), "no args");
}

TEST(TextUtilFormat, ArgumentsOutliveTheirSources) {
    std::vector<TextUtil::FormatArg> args;
    {
        std::string temp = "gone";
        args.emplace_back(temp);
        args.emplace_back(std::string_view(temp));
    }
    EXPECT_EQ(TextUtil::Format("{0} {1}", args), "gone gone");
}

TEST(TextUtilFormat, AbsentFormatOrArgsRaise) {
    const char* noFormat = nullptr;
    std::vector<TextUtil::FormatArg> args = {1};
    auto expectMessage = [](auto&& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error for " << message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectMessage([&] { TextUtil::Format(noFormat, 1); }, "Format is invalid.");
    expectMessage([&] { TextUtil::Format(noFormat, 1, 2); }, "Format is invalid.");
    expectMessage([&] { TextUtil::Format(noFormat, 1, 2, 3); }, "Format is invalid.");
    expectMessage([&] { TextUtil::Format(noFormat, args); }, "Format is invalid.");
    expectMessage([&] { TextUtil::Format(noFormat, nullptr); }, "Format is invalid.");
    expectMessage([&] { TextUtil::Format("{0}", nullptr); }, "Args is invalid.");
}

TEST(TextUtilFormat, MalformedFormatsRaiseFormatErrorAndLeaveTheBuilderUsable) {
    for (const char* bad : {"{1}", "{0", "}", "{x}"})
        EXPECT_THROW(TextUtil::Format(bad, 1), FormatError) << bad;
    EXPECT_EQ(TextUtil::Format("ok {0}", 1), "ok 1");
}

TEST(TextUtilFormat, ResultsDoNotShareTheBuilder) {
    std::string first = TextUtil::Format("{0}", std::string(2000, 'a'));
    std::string second = TextUtil::Format("{0}", "b");
    EXPECT_EQ(first, std::string(2000, 'a'));
    EXPECT_EQ(second, "b");
    // A formatter that formats again must not overwrite the outer text.
    EXPECT_EQ(TextUtil::Format("a{0}b{1}", Nested{1}, Nested{2}), "a<1>b<2>");
}

TEST(TextUtilSplitToLines, BreaksOnCrLfAndCrLf) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n", {"a"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"one", {"one"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextUtil::SplitToLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextUtilGetFullName, ReadableTypeNameWithOptionalMember) {
    EXPECT_EQ(TextUtil::GetFullName<Player>(""), "Player");
    EXPECT_EQ(TextUtil::GetFullName<Player>("score"), "Player.score");
    EXPECT_EQ(TextUtil::GetFullName<inner::Deep>("x"), "Deep.x");
    EXPECT_EQ(TextUtil::GetFullName<std::string>("Length"), "string.Length");
    // The runtime-type form names types the same way.
    EXPECT_EQ(TextUtil::GetFullName(&typeid(Player), "score"), TextUtil::GetFullName<Player>("score"));
    EXPECT_EQ(TextUtil::GetFullName(&typeid(std::string), ""), TextUtil::GetFullName<std::string>(""));
    EXPECT_EQ(TextUtil::GetFullName(&typeid(unsigned), "x"), "uint.x");
    try {
        TextUtil::GetFullName(nullptr, "x");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Type is invalid.");
    }
}

TEST(TextUtilGetFullName, BothFormsNameATypeAlike) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {TextUtil::GetFullName<std::vector<int>>("x"), "List<int>.x"},
        {TextUtil::GetFullName(&typeid(std::vector<int>), "x"), "List<int>.x"},
        {TextUtil::GetFullName<std::vector<std::vector<unsigned>>>(""), "List<List<uint>>"},
        {TextUtil::GetFullName(&typeid(std::vector<std::vector<unsigned>>), ""), "List<List<uint>>"},
        {TextUtil::GetFullName<std::vector<std::string>>("Count"), "List<string>.Count"},
        {TextUtil::GetFullName(&typeid(std::vector<std::string>), "Count"), "List<string>.Count"},
        {TextUtil::GetFullName<std::vector<Player>>(""), "List<Player>"},
        {TextUtil::GetFullName(&typeid(std::vector<Player>), ""), "List<Player>"},
        {TextUtil::GetFullName<long long>(""), "long"},
        {TextUtil::GetFullName(&typeid(std::uint8_t), ""), "byte"},
        {TextUtil::GetFullName(&typeid(std::pair<std::string, int>), ""), "pair<string, int>"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(TextUtilNullText, AbsentTextGivesTheNamedResults) {
    const char* none = nullptr;
    EXPECT_TRUE(TextUtil::SplitToLines(none).empty());
    EXPECT_EQ(TextUtil::FieldNameForDisplay(none), "");
    EXPECT_EQ(TextUtil::GetFullName(&typeid(Player), none), "Player");
    EXPECT_EQ(TextUtil::GetFullName<Player>(none), "Player");
}

TEST(TextUtilFieldNameForDisplay, SplitsWordsAndDropsThePrefix) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"m_PlayerName", "Player Name"},
        {"UIRoot", "UI Root"},
        {"score", "score"},
        {"", ""},
        {"m_", ""},
        {"bestScoreList", "best Score List"},
        {"HTTPServerURL", "HTTP Server URL"},
        {"m_m_Name", "m_ Name"},
        {"\xE3\x80\x80\xC2\xA0Name", "Name"},  // leading Unicode white space goes too
        {"mName", "m Name"},
        {"A", "A"},
        {"Ab", "Ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::FieldNameForDisplay(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pellora
