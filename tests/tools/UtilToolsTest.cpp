/*
 * Pins down the text, hash, date, number and handle helpers of UtilTools, mostly through tables of
 * inputs and exact results. Blankness is a shared rule: text that IsNullOrEmpty calls blank has no
 * Md5 digest either. Md5 gives upper-case hex, and Md5ToLower is fed that digest, not the original
 * text, and swaps its case. Dates made from a moment in time depend on the process-wide TZ
 * variable, so ScopedTimeZone sets it for a block and then restores it.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Errors.h"
#include "tools/UtilTools.h"

namespace pellora {
namespace {

using namespace std::chrono;

TEST(UtilToolsIsNullOrEmpty, BlankMeansEmpty) {
    EXPECT_TRUE(UtilTools::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(UtilTools::IsNullOrEmpty(""));
    EXPECT_TRUE(UtilTools::IsNullOrEmpty("   "));
    EXPECT_TRUE(UtilTools::IsNullOrEmpty(" \t\r\n"));
    EXPECT_FALSE(UtilTools::IsNullOrEmpty("a"));
    EXPECT_FALSE(UtilTools::IsNullOrEmpty(std::string("  a  ")));
}

TEST(UtilToolsIsNullOrEmpty, UnicodeWhiteSpaceIsBlankToo) {
    // U+0085, U+00A0, U+1680, U+2000, U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 (full-width space).
    const std::vector<std::string> blanks = {"\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80",
                                             "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",
                                             "\xE2\x81\x9F", "\xE3\x80\x80", "\v\f"};
    for (const auto& blank : blanks) {
        // The blank sits between ASCII blanks, so the check must step over the whole multi-byte
        // sequence and go on with the next character.
        EXPECT_TRUE(UtilTools::IsNullOrEmpty(" " + blank + "\t")) << testing::PrintToString(blank);
        EXPECT_FALSE(UtilTools::Md5(blank).has_value()) << testing::PrintToString(blank);
    }
    // Not white space: zero-width space U+200B, a lone lead byte, ideographic text with full-width blanks.
    for (const std::string text : {"\xE2\x80\x8B", "\xC2", "\xE3\x80\x80\xE4\xB8\xAD\xE3\x80\x80"})
        EXPECT_FALSE(UtilTools::IsNullOrEmpty(text)) << testing::PrintToString(text);
}

TEST(UtilToolsNullText, AbsentTextGivesTheNamedResults) {
    const char* none = nullptr;
    EXPECT_EQ(UtilTools::Md5(none), std::nullopt);
    EXPECT_EQ(UtilTools::Md5ToLower(none), std::nullopt);
    EXPECT_EQ(UtilTools::GetIndex(none, 0), "ERROR");
}

TEST(UtilToolsMd5, Rfc1321TestSuite) {
    struct Case {
        std::string text, digest;
    };
    const std::vector<Case> cases = {
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Surrounding blanks are part of the hashed bytes; text is hashed as UTF-8.
        {" a ", "E49736F09A17EFD3DAEC360132426F43"},
        {"中文", "A7BAC2239FCDCB3A067903D8077C4A07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilTools::Md5(c.text), c.digest) << c.text;
        std::string lower = c.digest;
        // The cast to unsigned char matters because std::tolower is undefined for negative values
        // other than EOF.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // None of the texts is blank, so the optional holds a digest and may be dereferenced.
        EXPECT_EQ(UtilTools::Md5ToLower(*UtilTools::Md5(c.text)), lower) << c.text;
    }
}

TEST(UtilToolsMd5, BlankTextHasNoDigest) {
    for (const char* blank : {"", " ", "   ", "\t\n"}) EXPECT_EQ(UtilTools::Md5(blank), std::nullopt);
}

// Works on ASCII letters and digits only. "A-b_9" turns A into a, drops the dash, turns b into B,
// drops the underscore and keeps 9, giving "aB9". When nothing is left the result is nullopt, not
// an empty string.
TEST(UtilToolsMd5ToLower, SwapsCaseKeepsDigitsDropsTheRest) {
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    const std::vector<Case> cases = {
        {"A-b_9", "aB9"}, {"ABCdef0123", "abcDEF0123"}, {"-_ !", std::nullopt}, {"", std::nullopt},
        {"Ä中z", "Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilTools::Md5ToLower(c.in), c.out) << c.in;
}

TEST(UtilToolsTimestamp, WholeSecondsOfTheWallClock) {
    // Reading the clock on both sides of the call keeps the test steady when a second ticks over
    // in between.
    auto before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    auto stamp = UtilTools::GetTimestamp();
    auto after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST(UtilToolsDates, WallClockFieldsAsText) {
    // A local_days value carries no zone, so these results don't depend on TZ. The 250 ms must
    // vanish from the text.
    UtilTools::LocalDateTime t = local_days{2024y / March / 5} + 14h + 5min + 7s + 250ms;
    EXPECT_EQ(UtilTools::ToTimeYYYYMMDD(t), "2024-03-05");
    // The year is padded to four digits, so year 5 reads 0005.
    EXPECT_EQ(UtilTools::ToTimeYYYYMMDD(local_days{5y / January / 1}), "0005-01-01");
    EXPECT_EQ(UtilTools::ToTimeYYYYMMDD(local_days{1999y / December / 31} + 23h + 59min + 59s), "1999-12-31");
    // The classic locale's short date and time.
    EXPECT_EQ(UtilTools::ToTime(t), "03/05/24 14:05:07");
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The value is copied into a string because the pointer from getenv may stop being valid
        // once setenv changes the variable.
        if (const char* old = std::getenv("TZ")) m_Old = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // A variable that was unset is unset again, not set to an empty text. The closing tzset makes
    // the C library read the restored value.
    ~ScopedTimeZone() {
        if (m_Old)
            ::setenv("TZ", m_Old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at construction.
    std::optional<std::string> m_Old;
};

TEST(UtilToolsDates, MomentsUseTheLocalTimeZone) {
    system_clock::time_point moment = sys_days{2024y / March / 1} + 23h + 30min;
    {
        ScopedTimeZone utc("UTC0");
        EXPECT_EQ(UtilTools::ToTimeYYYYMMDD(moment), "2024-03-01");
        EXPECT_EQ(UtilTools::ToTime(moment), "03/01/24 23:30:00");
    }
    {
        // POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC: 23:30 on 1 March
        // becomes 08:30 on 2 March, and the date moves on.
        ScopedTimeZone tokyo("JST-9");
        EXPECT_EQ(UtilTools::ToTimeYYYYMMDD(moment), "2024-03-02");
    }
}

TEST(UtilToolsNumbers, BaoliuLiangWeiCutsToTwoDecimals) {
    struct Case {
        float value;
        std::string text;
    };
    // The cut goes towards zero, so -1.239 gives -1.23 where rounding down would give -1.24.
    // Trailing zeros are not shown: 2.0 is "2". From 2^23 = 8388608 upward a float has no fraction
    // bits, which is why 8388609 must come back unchanged.
    const std::vector<Case> cases = {
        {1.239f, "1.23"},          {-1.239f, "-1.23"},        {2.0f, "2"}, {0.999f, "0.99"}, {0.004f, "0"},
        {123456.78f, "123456.78"}, {33554432.0f, "33554432"},  // beyond the 32-bit range once scaled
        // A cut to zero shows as 0, never -0.
        {-0.001f, "0"},            {-0.0f, "0"},
        // No fraction left to cut: the value comes back as it is (value * 100 would be infinite).
        {1e37f, "1e+37"},          {3e38f, "3e+38"},          {-3e38f, "-3e+38"}, {8388609.0f, "8388609"},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilTools::BaoliuLiangWei(c.value), c.text) << c.value;
}

TEST(UtilToolsNumbers, ToSecond) {
    struct Case {
        int value;
        std::string text;
    };
    // Minutes are value / 60 and seconds value % 60, with no hours field, so 6000 gives 100:00.
    // Both truncate towards zero and keep the sign: -75 gives -1 and -15. The smallest int,
    // -2147483648, gives -35791394 and -8, and the 8 is still padded to two digits behind its
    // sign.
    const std::vector<Case> cases = {
        {59, "00:59"},
        {3600, "60:00"},
        {75, "01:15"},
        {0, "00:00"},
        {6000, "100:00"},
        {-75, "-01:-15"},
        {std::numeric_limits<int>::min(), "-35791394:-08"},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilTools::ToSecond(c.value), c.text) << c.value;
}

TEST(UtilToolsNumbers, ToMinSecMS) {
    struct Case {
        float value;
        std::string text;
    };
    // The fields are minutes, seconds and milliseconds. 61.25 splits into 1, 1 and 250, and a
    // negative value puts the sign on all three. Minutes run past 59 as there is no hours field.
    const std::vector<Case> cases = {
        {61.25f, "01'01\"250"},    {0.0f, "00'00\"000"},   {0.5f, "00'00\"500"},
        {3600.125f, "60'00\"125"}, {9.004f, "00'09\"004"}, {-61.25f, "-01'-01\"-250"},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilTools::ToMinSecMS(c.value), c.text) << c.value;
    // 3e9 is above the largest 32-bit int, 2147483647, and infinity and NaN have no integer value,
    // so these must throw and not yield a meaningless time.
    for (float bad : {3e9f, -3e9f, std::numeric_limits<float>::infinity(), std::nanf("")})
        EXPECT_THROW(UtilTools::ToMinSecMS(bad), OverflowError) << bad;
}

TEST(UtilToolsGetIndex, OneCharacterOrError) {
    struct Case {
        std::string str;
        int index;
        std::string text;
    };
    // The index counts UTF-8 characters, not bytes: in "a中b" index 2 is b, although that letter is
    // the fifth byte. An index below zero or past the end gives "ERROR". The last literal is split
    // in two because "\xFFa" would be read as one hex escape.
    const std::vector<Case> cases = {
        {"abc", 0, "a"},
        {"abc", 2, "c"},
        {"abc", 3, "ERROR"},
        {"abc", 7, "ERROR"},
        {"abc", -1, "ERROR"},
        {"", 0, "ERROR"},
        {"中文字", 1, "文"},
        {"a中b", 2, "b"},
        {"中文", 2, "ERROR"},
        {"\xFF"
         "a",
         1, "a"},  // a stray byte counts as one character
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtilTools::GetIndex(c.str, c.index), c.text) << c.str << " " << c.index;
}

struct Thing : Object {};
struct Part : Behaviour {};

TEST(UtilToolsSetNull, EmptiesEveryHandleAndKeepsTheLength) {
    Thing a, b;
    // The third handle is empty from the start, so clearing must cope with that too.
    std::vector<Handle<Thing>> things = {&a, &b, nullptr};
    UtilTools::SetNull(things);
    ASSERT_EQ(things.size(), 3u);
    for (const auto& h : things) EXPECT_TRUE(h.IsEmpty());
    // Only the handles are cleared; the objects live on.
    Handle<Thing> other(&a);
    EXPECT_EQ(other.Get(), &a);

    Part p, q;
    // The same call must accept a vector, a std::array and a plain array, also when base-class
    // handles point to derived objects.
    std::array<Handle<Behaviour>, 2> parts = {Handle<Behaviour>(&p), Handle<Behaviour>(&q)};
    UtilTools::SetNull(parts);
    EXPECT_TRUE(parts[0].IsEmpty() && parts[1].IsEmpty());

    Handle<Object> raw[] = {&a, &p};
    UtilTools::SetNull(raw);
    EXPECT_TRUE(raw[0].IsEmpty() && raw[1].IsEmpty());
}

}  // namespace
}  // namespace pellora
