/*
 * Checks StringUtil's number parsing and its file name extraction. The parsers take the whole text
 * or nothing: anything malformed, out of range or absent gives 0 and no exception. GetFileName is
 * strict instead and throws when the path is null or has no dot after its last slash.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Errors.h"
#include "tools/StringUtil.h"

namespace pellora {
namespace {

TEST(StringUtilParse, Integers) {
    struct Case {
        std::string text;
        std::int64_t asInt, asLong;
    };
    // The two columns part where a value fits 64 bits but not 32: 2147483648 gives 0 as an int and
    // itself as a long. One step past the long's range, 9223372036854775808 gives 0 in both. Signs
    // may come once, leading zeros are fine, and hex or digit grouping is refused.
    const std::vector<Case> cases = {
        {"42", 42, 42},
        {"  -17\t\n", -17, -17},
        {"\v\f\r42 ", 42, 42},  // ASCII white space only, as the platform's number parsing takes
        {"\xC2\xA0"
         "12",
         0, 0},                    // no-break space: not a number
        {"42\xE3\x80\x80", 0, 0},  // ideographic space
        {"\xC2\x85"
         "7",
         0, 0},  // next line
        {"+8", 8, 8},
        {"007", 7, 7},
        {"-0", 0, 0},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", std::numeric_limits<int>::min(), -2147483648LL},
        {"2147483648", 0, 2147483648LL},  // beyond 32 bits: only the long parses
        {"9223372036854775807", 0, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", 0, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"   ", 0, 0},
        {"12abc", 0, 0},
        {"1 2", 0, 0},
        {"+-5", 0, 0},
        {"--5", 0, 0},
        {"-", 0, 0},
        {"1.5", 0, 0},
        {"0x10", 0, 0},
        {"1,000", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::ToInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(StringUtil::ToLong(c.text), c.asLong) << c.text;
    }
}

TEST(StringUtilParse, Floats) {
    struct Case {
        std::string text;
        float value;
    };
    // Too large a value gives 0, not infinity: 1e39 is past a float's maximum of about 3.4e38.
    // Tiny values last as long as a float can hold them, so 1e-40 survives as a subnormal and
    // 1e-50 becomes 0. An exponent needs digits on both sides, so 1e and e5 fail.
    const std::vector<Case> cases = {
        {"1.5", 1.5f},       {" -2.25 ", -2.25f}, {"+3", 3.0f},    {".5", 0.5f},      {"5.", 5.0f},
        {"1e3", 1000.0f},    {"2.5E-1", 0.25f},   {"0", 0.0f},     {"abc", 0.0f},     {"", 0.0f},
        {"1.5x", 0.0f},      {"1..5", 0.0f},      {"+-1", 0.0f},   {"inf", 0.0f},     {"nan", 0.0f},
        {"Infinity", 0.0f},  {"1e39", 0.0f},      {"-1e39", 0.0f}, {"0x1p3", 0.0f},   {"e5", 0.0f},
        {"3.4e38", 3.4e38f}, {"1e-40", 1e-40f},   {"1e-50", 0.0f}, {"1e+3", 1000.0f}, {"1e", 0.0f},
        {"1-2", 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::ToFloat(c.text), c.value) << c.text;
}

TEST(StringUtilParse, AbsentTextIsZero) {
    const char* none = nullptr;
    EXPECT_EQ(StringUtil::ToInt(none), 0);
    EXPECT_EQ(StringUtil::ToLong(none), 0);
    EXPECT_EQ(StringUtil::ToFloat(none), 0.0f);
    // There is no neutral result for a file name, so null throws here where the parsers give 0.
    EXPECT_THROW(StringUtil::GetFileName(none), ArgumentNullError);
}

TEST(StringUtilGetFileName, BetweenLastSlashAndLastDot) {
    struct Case {
        std::string path, name;
    };
    // Only the last dot ends the name, so b.tar.gz gives b.tar. A dot right after the slash leaves
    // an empty name, which is a valid result and not an error.
    const std::vector<Case> cases = {
        {"a/b/c.txt", "c"},      {"c.txt", "c"},    {"a/b.c/d.txt", "d"},
        {"a/b.tar.gz", "b.tar"}, {"a/.hidden", ""}, {"/x.y", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::GetFileName(c.path), c.name) << c.path;
}

TEST(StringUtilGetFileName, NoDotAfterTheLastSlashIsAnArgumentError) {
    // In a.b/c the only dot comes before the last slash, so it doesn't count.
    for (const char* path : {"a/b", "a.b/c", "", "noext", "dir/"}) {
        try {
            StringUtil::GetFileName(path);
            // Reached only if nothing was thrown; without it a path that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << path;
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.ParamName(), "path");
        }
    }
}

}  // namespace
}  // namespace pellora
