/*
 * Stateless helpers for blank checks, MD5 text, dates, durations, camera positions and picking one
 * character from UTF-8 text. Date functions given a system clock time first convert it to local
 * wall-clock time and then share the overload for local times. The string helpers have a C string
 * form that answers null itself before passing on to the string_view form. Bad input is reported
 * in different ways: an empty optional, the text "ERROR" or an exception.
 */
#include "tools/UtilTools.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/engine/Digest.h"
#include "platform/engine/Errors.h"
#include "tools/WhiteSpace.h"

namespace pellora {

namespace {

// At least two digits, the sign in front: -1 -> "-01", like the "00" number format.
std::string TwoDigits(std::int64_t v) {
    return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v);
}

std::tm ToTm(UtilTools::LocalDateTime time) {
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps the time of day non-negative for dates before 1970.
    auto day = floor<days>(time);
    year_month_day ymd{day};
    hh_mm_ss hms{floor<seconds>(time - day)};
    std::tm tm{};
    // tm counts years from 1900 and months and days of the year from 0: 5 March 2024 gives year
    // 124, month 2 and day of the year 64.
    tm.tm_year = int(ymd.year()) - 1900;
    tm.tm_mon = int(unsigned(ymd.month())) - 1;
    tm.tm_mday = int(unsigned(ymd.day()));
    tm.tm_hour = int(hms.hours().count());
    tm.tm_min = int(hms.minutes().count());
    tm.tm_sec = int(hms.seconds().count());
    tm.tm_wday = int(weekday{day}.c_encoding());
    tm.tm_yday = int((day - local_days{ymd.year() / January / 1}).count());
    // Negative means that it is not known whether daylight saving time applies.
    tm.tm_isdst = -1;
    return tm;
}

UtilTools::LocalDateTime ToLocal(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // localtime_r works in whole seconds, so the fraction is set aside here and added back at the
    // end. Rounding down keeps it non-negative: 0.25 s before the epoch becomes second -1 plus
    // 0.75 s.
    auto whole = floor<seconds>(time);
    std::time_t tt = system_clock::to_time_t(whole);
    std::tm tm{};
    localtime_r(&tt, &tm);
    local_days day{year{tm.tm_year + 1900} / month(unsigned(tm.tm_mon + 1)) / unsigned(tm.tm_mday)};
    return day + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} +
           floor<microseconds>(time - whole);
}

}  // namespace

bool UtilTools::IsNullOrEmpty(const char* value) {
    return !value || IsNullOrEmpty(std::string_view(value));
}

bool UtilTools::IsNullOrEmpty(std::string_view value) {
    // Text made up of white space alone counts as empty too, so Md5 returns no value for it.
    return WhiteSpace::Trim(value).empty();
}

std::optional<std::string> UtilTools::Md5(const char* value) {
    if (!value) return std::nullopt;
    return Md5(std::string_view(value));
}

std::optional<std::string> UtilTools::Md5(std::string_view value) {
    if (IsNullOrEmpty(value)) return std::nullopt;
    std::string hex;
    // Two digits for each byte keep leading zeros: 0x0A becomes "0A", and the 16 bytes always give
    // 32 characters. The value is hashed as given, without trimming.
    for (std::uint8_t b : Digest::Md5(value)) hex += fmt::format("{:02X}", b);
    return hex;
}

std::optional<std::string> UtilTools::Md5ToLower(const char* value) {
    if (!value) return std::nullopt;
    return Md5ToLower(std::string_view(value));
}

// Computes no digest: it swaps the case of ASCII letters, keeps digits and drops everything else,
// so "aB-3" becomes "Ab3". Applied to the upper-case result of Md5 it gives the lower-case form.
// No value is returned when nothing is left.
std::optional<std::string> UtilTools::Md5ToLower(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c >= 'a' && c <= 'z')
            out += char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            out += char(c - 'A' + 'a');
        else if (c >= '0' && c <= '9')
            out += c;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::int64_t UtilTools::GetTimestamp() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string UtilTools::ToTimeYYYYMMDD(LocalDateTime time) {
    using namespace std::chrono;
    year_month_day ymd{floor<days>(time)};
    return fmt::format("{:04}-{:02}-{:02}", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
}

std::string UtilTools::ToTimeYYYYMMDD(std::chrono::system_clock::time_point time) {
    // The date is the local one, which can differ from the UTC date around midnight.
    return ToTimeYYYYMMDD(ToLocal(time));
}

std::string UtilTools::ToTime(LocalDateTime time) {
    std::tm tm = ToTm(time);
    std::ostringstream out;
    // The date and time layout follows the global C++ locale; the classic one gives "03/05/24
    // 14:07:09".
    out.imbue(std::locale());
    out << std::put_time(&tm, "%x %X");
    return out.str();
}

std::string UtilTools::ToTime(std::chrono::system_clock::time_point time) {
    return ToTime(ToLocal(time));
}

std::string UtilTools::BaoliuLiangWei(float value) {
    // From 2^23 on a float has no fraction to cut (and value * 100 could overflow to infinity).
    if (!(std::fabs(value) < 8388608.0f)) return fmt::format("{}", value);
    // trunc rather than a cast to int: the same cut, without overflow. Adding +0 turns a cut -0 into 0.
    float cut = std::trunc(value * 100.0f) / 100.0f + 0.0f;
    return fmt::format("{}", cut);
}

std::string UtilTools::ToSecond(int value) {
    std::int64_t v = value;
    // Minutes are not carried into hours: 3725 gives "62:05".
    return TwoDigits(v / 60) + ":" + TwoDigits(v % 60);
}

std::string UtilTools::ToMinSecMS(float value) {
    double whole = value;
    // Checked before the cast, and in double because a float cannot hold these bounds exactly. NaN
    // fails both comparisons and throws too.
    if (!(whole > -2147483649.0 && whole < 2147483648.0))
        throw OverflowError("Value was either too large or too small for an Int32.");
    std::int64_t s = static_cast<std::int64_t>(value);
    // What is left after the whole seconds, in milliseconds: 125.25 leaves 250 and gives
    // 02'05"250.
    float fraction = (value - static_cast<float>(s)) * 1000.0f;
    auto ms = static_cast<std::int64_t>(std::llround(fraction));
    std::string msText = ms < 0 ? fmt::format("-{:03}", -ms) : fmt::format("{:03}", ms);
    return TwoDigits(s / 60) + "'" + TwoDigits(s % 60) + "\"" + msText;
}

Vector3 UtilTools::WordToCanvasPos(const Handle<Camera>& camera, const Canvas* /*canvas*/, Vector3 worldPos) {
    return camera->WorldToScreenPoint(worldPos);
}

std::string UtilTools::GetIndex(const char* str, int index) {
    return str ? GetIndex(std::string_view(str), index) : "ERROR";
}

std::string UtilTools::GetIndex(std::string_view str, int index) {
    if (index < 0) return "ERROR";
    // Walk code points, so a character of several UTF-8 bytes comes out whole. A byte that does not
    // start a valid sequence counts as one character.
    std::size_t pos = 0;
    for (int i = 0; pos < str.size(); ++i) {
        auto lead = static_cast<unsigned char>(str[pos]);
        // The high bits of the first byte tell the length: 0xC3 shifted right by 5 is 6, so two
        // bytes.
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
        // A sequence cut off by the end of the text counts as single bytes, which also keeps the
        // loop below in bounds.
        if (pos + len > str.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(str[pos + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        // The index counts characters, not bytes: in "aéb" index 1 gives both bytes of "é" and
        // index 2 gives "b".
        if (i == index) return std::string(str.substr(pos, len));
        pos += len;
    }
    // The index lies past the last character, or the text is empty.
    return "ERROR";
}

}  // namespace pellora
