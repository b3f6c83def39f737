/*
 * Checks TextUtil's composite formatting, line splitting, readable type names and field labels.
 * Format takes a pattern with numbered items plus either direct arguments or an array of
 * FormatArg, and the tests cover both routes, including absent patterns and arrays. Its text is
 * assembled in a builder, so long results, failed calls and nested calls are tried in sequence to
 * show that nothing leaks from one to the next. GetFullName exists for a compile-time type and for
 * a type_info pointer, and both must agree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Errors.h"
#include "tools/TextUtil.h"

namespace pellora {
namespace {

// Sits in pellora and an unnamed namespace, neither of which may show up in the reported name.
struct Player {};
namespace inner {
// Adds a named namespace, to show that this kind of qualifier is dropped as well.
struct Deep {};
}  // namespace inner

// A type whose formatter formats again through TextUtil, to show nested calls keep their text.
struct Nested {
    int v;
};

}  // namespace
}  // namespace pellora

// The specialisation belongs to fmt's namespace, so pellora is closed above and reopened below. It
// has to come before the first use that formats a Nested. The unnamed namespace does not hinder
// the qualified name within this translation unit.
template <>
struct fmt::formatter<pellora::Nested> : fmt::formatter<std::string> {
    auto format(const pellora::Nested& n, fmt::format_context& ctx) const {
        // This inner Format call runs while the outer one is still assembling its text, which is
        // the situation under test. The base formatter then writes the finished string.
        return fmt::formatter<std::string>::format(pellora::TextUtil::Format("<{0}>", n.v), ctx);
    }
};

namespace pellora {
namespace {

TEST(TextUtilFormat, PositionalPlaceholdersOverMixedTypes) {
    EXPECT_EQ(TextUtil::Format("{0}", 7), "7");
    EXPECT_EQ(TextUtil::Format("{0}", 0), "0");  // the number, not an absent argument array
    EXPECT_EQ(TextUtil::Format(std::string("{0}{1}"), 0, 0L), "00");
    // Items pick arguments by index, so they may appear in a different order or, as with {0} two
    // lines below, more than once.
    EXPECT_EQ(TextUtil::Format("{1}-{0}", "a", 2.5), "2.5-a");
    EXPECT_EQ(TextUtil::Format("{0}{1}{2}{0}", std::string("x"), 'c', true), "xcTruex");
    // Doubled braces stand for one literal brace. {{{0}}} therefore reads as a literal brace, the
    // item {0} and another literal brace.
    EXPECT_EQ(TextUtil::Format("{{{0}}} {{}}", 1.5f), "{1.5} {}");
    EXPECT_EQ(TextUtil::Format("[{0,4}]", 42), "[  42]");
    EXPECT_EQ(TextUtil::Format(std::string("{0}/{1}"), std::string_view("s"), -3LL), "s/-3");
    // A null argument formats as nothing.
    const char* none = nullptr;
    EXPECT_EQ(TextUtil::Format("[{0}]", none), "[]");
}

TEST(TextUtilFormat, ArrayFormTakesAnyNumberOfArguments) {
    std::vector<TextUtil::FormatArg> args = {1, "two", 3.0, 'f', std::string("five")};
    EXPECT_EQ(TextUtil::Format("{4} {3} {2} {1} {0}", args), "five f 3 two 1");
    // The array may also be passed by pointer. Arguments that no item refers to are ignored.
    EXPECT_EQ(TextUtil::Format("{0}", &args), "1");
    std::vector<TextUtil::FormatArg> empty;
    EXPECT_EQ(TextUtil::Format("no args", empty), "no args");
}

// An argument has to keep its own copy of the text, even when built from a string_view. Both are
// used here after temp has been destroyed, so a stored pointer or view would dangle.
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
    // Runs the call and compares the message of the exception, caught through the common base
    // type. A call that returns normally is reported as a failure.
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
    // Both are absent here and the format is the one reported, so it is checked first.
    expectMessage([&] { TextUtil::Format(noFormat, nullptr); }, "Format is invalid.");
    // A bare nullptr counts as an absent argument array, unlike a null const char*, which is an
    // argument that formats as nothing.
    expectMessage([&] { TextUtil::Format("{0}", nullptr); }, "Args is invalid.");
}

// An item has the form {index,width:format}, where width and format are optional. Each case
// formats a single argument, so a failure points to one rule.
TEST(TextUtilFormat, CompositeItemsTakeAlignmentAndFormatStrings) {
    struct Case {
        const char* format;
        // The argument has to remember its exact type. -1 as an int gives FFFFFFFF in hex but FF
        // as an int8_t, and 0.1f prints as 0.1, which it would not after widening to double.
        TextUtil::FormatArg arg;
        const char* text;
    };
    // Exponents differ by format: E writes at least three digits (1.23E+004), G and the default at
    // least two (1.23E+04). In custom patterns a trailing comma divides by 1000, so 12345 shows as
    // 12, and a percent sign multiplies by 100, so 0.256 shows as 25.6%. Semicolons separate the
    // sections for positive, negative and zero values. A negative value that rounds to zero loses
    // its sign: -0.001 with F2 is 0.00.
    const std::vector<Case> cases = {
        {"{0}", true, "True"},
        {"{0}", false, "False"},
        {"{0:D5}", true, "True"},  // format strings do not apply to booleans or text
        {"{0:F2}", "text", "text"},
        // Alignment: right for a positive width, left for a negative one, never cutting.
        {"[{0,5}]", 42, "[   42]"},
        {"[{0,-5}]", 42, "[42   ]"},
        {"[{0,2}]", "abcd", "[abcd]"},
        {"[{0,3}]", "\xE4\xB8\xAD", "[  \xE4\xB8\xAD]"},  // one character, not three bytes
        {"[{0,6:F1}]", 3.14159, "[   3.1]"},
        {"[{0 , -4 :D2}]", 7, "[07  ]"},
        // Integers.
        {"{0:D3}", 7, "007"},
        {"{0:D3}", -7, "-007"},
        {"{0:d}", 123456, "123456"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:X}", std::int8_t{-1}, "FF"},
        {"{0:X}", std::int64_t{-2}, "FFFFFFFFFFFFFFFE"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:F}", 1, "1.00"},
        {"{0:G3}", 12345, "1.23E+04"},
        {"{0:E2}", 12345, "1.23E+004"},
        {"{0:P0}", 1, "100 %"},
        {"{0}", std::uint64_t{18446744073709551615u}, "18446744073709551615"},
        // Floating point: shortest text that reads back, exponents as the platform writes them.
        {"{0}", 1.5f, "1.5"},
        {"{0}", 0.1, "0.1"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 1e-5, "1E-05"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 1e7f, "1E+07"},
        {"{0}", 16777216.0f, "16777216"},
        {"{0}", -0.0, "0"},
        {"{0:R}", 0.30000000000000004, "0.30000000000000004"},
        {"{0}", std::numeric_limits<double>::infinity(), "Infinity"},
        // Fixed decimals round half away from zero on the exact value.
        {"{0:F2}", 3.14159, "3.14"},
        {"{0:F0}", 2.5, "3"},
        {"{0:F0}", -2.5, "-3"},
        {"{0:F2}", 0.125, "0.13"},
        {"{0:F2}", 2.675, "2.67"},  // 2.675 is stored as 2.67499999...
        {"{0:F2}", -0.001, "0.00"},
        {"{0:F3}", 9.9996, "10.000"},
        {"{0:N}", 1234567.891, "1,234,567.89"},
        {"{0:P1}", 0.125, "12.5 %"},
        {"{0:E2}", 12345.0, "1.23E+004"},
        {"{0:e}", 0.0001234, "1.234000e-004"},
        {"{0:G3}", 1.2345, "1.23"},
        {"{0:G2}", 0.000012345, "1.2E-05"},
        {"{0:C}", -1.5, "(\xC2\xA4" "1.50)"},
        // Custom patterns.
        {"{0:00}", 5, "05"},
        {"{0:00}", 123, "123"},
        {"{0:0.00}", 1.5, "1.50"},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:0.#}", 2.0, "2"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:#0.0%}", 0.256, "25.6%"},
        {"{0:0,}", 12345, "12"},
        {"{0:00'h'}", 7, "07h"},
        {"{0:0;(0);zero}", -5, "(5)"},
        {"{0:0;(0);zero}", 0, "zero"},
        // Braces.
        {"{{{0}}}", 1, "{1}"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::Format(c.format, c.arg), c.text) << c.format;
}

TEST(TextUtilFormat, MalformedFormatsRaiseFormatErrorAndLeaveTheBuilderUsable) {
    // Only argument 0 is supplied, so {1} and {1000000} are well written but point past the end.
    // The others break the item syntax or leave a brace unpaired.
    for (const char* bad : {"{1}", "{0", "}", "{x}", "{}", "{ 0}", "{0,}", "{0,x}", "{0:D{}", "a { b", "{-1}",
                            "{1000000}"})
        EXPECT_THROW(TextUtil::Format(bad, 1), FormatError) << bad;
    // Format strings that do not suit the value.
    EXPECT_THROW(TextUtil::Format("{0:D2}", 1.5), FormatError);
    // X applies to integers only, just as D does.
    EXPECT_THROW(TextUtil::Format("{0:X}", 1.5f), FormatError);
    // R is meant for floating point and is refused for an integer.
    EXPECT_THROW(TextUtil::Format("{0:R}", 1), FormatError);
    EXPECT_THROW(TextUtil::Format("{0:Q}", 1), FormatError);
    // The specifier is known, but 1000 decimals are more than is accepted.
    EXPECT_THROW(TextUtil::Format("{0:F1000}", 1.0), FormatError);
    // Some failures happen after literal text was already taken in, as with "a { b". None of it
    // may turn up in the next result.
    EXPECT_EQ(TextUtil::Format("ok {0}", 1), "ok 1");
}

TEST(TextUtilFormat, ResultsDoNotShareTheBuilder) {
    // A long result followed by a short one would show leftovers if the builder were not cleared.
    // Checking the first string only afterwards shows that it owns its characters.
    std::string first = TextUtil::Format("{0}", std::string(2000, 'a'));
    std::string second = TextUtil::Format("{0}", "b");
    EXPECT_EQ(first, std::string(2000, 'a'));
    EXPECT_EQ(second, "b");
    // A formatter that formats again must not overwrite the outer text.
    EXPECT_EQ(TextUtil::Format("a{0}b{1}", Nested{1}, Nested{2}), "a<1>b<2>");
}

// A carriage return directly followed by a line feed is one break; otherwise each of them breaks
// on its own. In a, CR, CR, LF, b the first CR ends a, and the CR LF pair ends an empty line. A
// break at the very end opens no further line, so "a\n" is one line and empty text has none.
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
    // PrintToString escapes the control characters, which keeps a failing case readable.
    for (const auto& c : cases)
        EXPECT_EQ(TextUtil::SplitToLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextUtilGetFullName, ReadableTypeNameWithOptionalMember) {
    // With an empty member name the dot is left out too.
    EXPECT_EQ(TextUtil::GetFullName<Player>(""), "Player");
    EXPECT_EQ(TextUtil::GetFullName<Player>("score"), "Player.score");
    EXPECT_EQ(TextUtil::GetFullName<inner::Deep>("x"), "Deep.x");
    // Common types go by short names of their own: std::string is string and unsigned is uint,
    // with no trace of the underlying template.
    EXPECT_EQ(TextUtil::GetFullName<std::string>("Length"), "string.Length");
    // The runtime-type form names types the same way.
    EXPECT_EQ(TextUtil::GetFullName(&typeid(Player), "score"), TextUtil::GetFullName<Player>("score"));
    EXPECT_EQ(TextUtil::GetFullName(&typeid(std::string), ""), TextUtil::GetFullName<std::string>(""));
    EXPECT_EQ(TextUtil::GetFullName(&typeid(unsigned), "x"), "uint.x");
    try {
        // A null type is an error, whereas an empty member name is not.
        TextUtil::GetFullName(nullptr, "x");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Type is invalid.");
    }
}

// Template arguments are named by the same rules at each depth, so a vector of vectors of unsigned
// is List<List<uint>>. A template without a short name of its own, such as std::pair, keeps its
// name but still has its arguments translated. Pairing both forms for one type shows where they
// would drift apart.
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

// Null text behaves like empty text in these functions and does not raise, unlike a null format
// string or a null type.
TEST(TextUtilNullText, AbsentTextGivesTheNamedResults) {
    const char* none = nullptr;
    EXPECT_TRUE(TextUtil::SplitToLines(none).empty());
    EXPECT_EQ(TextUtil::FieldNameForDisplay(none), "");
    EXPECT_EQ(TextUtil::GetFullName(&typeid(Player), none), "Player");
    EXPECT_EQ(TextUtil::GetFullName<Player>(none), "Player");
}

// Leading white space goes first, then a single m_ prefix, so m_m_Name keeps its second one. A
// space is put before a capital that follows a small letter or an underscore, or that ends a run
// of capitals by starting a word: in HTTPServerURL the S is followed by a small letter, which
// splits HTTP from Server. The letter case is left unchanged, so bestScoreList begins with a small
// b.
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
