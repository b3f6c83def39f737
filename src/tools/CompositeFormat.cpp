/*
 * Fills composite format strings such as "{0,8:F2}" with their arguments. AppendTo walks the
 * string, copies literal text, parses index, alignment and specifier, and asks the argument for
 * its text. A finite number becomes DecimalDigits first, and then a standard letter format or a
 * custom pattern lays those digits out. Order matters there: rounding comes before layout, because
 * the layout helpers cut or pad digits without rounding, and the sign is decided last, so a value
 * rounded to zero loses its minus. Malformed strings and specifiers raise FormatError.
 */
#include "tools/CompositeFormat.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Errors.h"

namespace pellora {

namespace {

constexpr std::size_t kMaxIndex = 1000000;  // the platform's limit for indexes and alignments
constexpr int kMaxPrecision = 999;

// For errors in the shape of the string itself: braces, index or alignment.
[[noreturn]] void BadFormat() {
    throw FormatError("Input string was not in a correct format.");
}

// For a specifier that was read correctly but does not suit the value it is applied to.
[[noreturn]] void BadSpecifier() {
    throw FormatError("Format specifier was invalid.");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number: 0.d1d2d3... x 10^point, the digits without leading or trailing zeros (none for 0).
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the form the other helpers count on after digits were built or rounded. Dropping a
// leading zero moves the point, dropping a trailing one does not: "00120" with point 5 becomes
// "12" with point 3, still 120. All zeros become the empty digits that IsZero tests for, and the
// sign is left as it was.
void Normalize(DecimalDigits& d) {
    const std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// The point starts behind the last digit: 1200 gives "1200" with point 4, then "12" with point 4.
DecimalDigits FromInteger(bool negative, std::uint64_t magnitude) {
    DecimalDigits d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

// Splits fixed text such as "123.456" into digits and point.
DecimalDigits FromFixedText(bool negative, const std::string& text) {
    DecimalDigits d;
    d.negative = negative;
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    d.digits = whole + (dot == std::string::npos ? "" : text.substr(dot + 1));
    d.point = static_cast<int>(whole.size());
    // For "0.05" the joined digits are "005" with point 1; normalising drops two zeros and leaves
    // "5" with point -1.
    Normalize(d);
    return d;
}

// The exact value of a finite double. A double m x 2^-k has exactly k decimals, so printing that many
// loses nothing; rounding is then done on these digits, half away from zero as the platform does.
DecimalDigits Exact(double value) {
    const bool negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0) return DecimalDigits{negative, {}, 0};
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);
    // The mantissa lies in [0.5, 1), so 53 bits make it a whole number without loss. Its trailing
    // zero bits are not needed as decimals: 0.375 is 0.75 x 2^-1, the bits are 3 x 2^51, and the
    // binary exponent is -1 - 53 + 51 = -3, so three decimals print it exactly.
    const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    const int binaryExponent = exponent - 53 + std::countr_zero(bits);
    const int decimals = binaryExponent < 0 ? -binaryExponent : 0;
    return FromFixedText(negative, fmt::format("{:.{}f}", value, decimals));
}

// The shortest digits that read back as the same value (as a float when single).
DecimalDigits Shortest(double value, bool single) {
    const bool negative = std::signbit(value);
    // The cast back to float matters: 0.1f widened to double would need many more digits to read
    // back than the "0.1" wanted here.
    std::string text = single ? fmt::format("{}", static_cast<float>(std::fabs(value)))
                              : fmt::format("{}", std::fabs(value));
    int exponent = 0;
    // Very large and very small values come with an exponent. "1.5e-07" is cut to "1.5", giving
    // digits "15" with point 1, and the exponent then moves the point to -6.
    if (const std::size_t e = text.find('e'); e != std::string::npos) {
        exponent = std::atoi(text.c_str() + e + 1);
        text.resize(e);
    }
    DecimalDigits d = FromFixedText(negative, text);
    if (!d.IsZero()) d.point += exponent;
    return d;
}

// Keeps the first keep digits, rounding half away from zero.
void RoundToDigits(DecimalDigits& d, int keep) {
    // Nothing to cut. This also covers zero when keep is not negative, so the digit read below
    // exists.
    if (static_cast<int>(d.digits.size()) <= keep) return;
    // The first digit lies more than one place right of the last one kept, so the value is below
    // half a unit and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // The carry runs left through the nines. For "996" with keep 2, both nines turn to 0, a 1
        // is put in front and the point moves up by one; with keep 0 there is no digit left to
        // raise, and the same branch makes the result "1".
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(0, "1");
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    Normalize(d);
}

void RoundToDecimals(DecimalDigits& d, int decimals) {
    // The point counts the digits before the decimal point, so the sum is the number of digits to
    // keep: 12.345 to two decimals keeps 2 + 2. For 0.004 it is -2 + 2 = 0, and the 4 rounds the
    // value away to zero.
    if (!d.IsZero()) RoundToDigits(d, d.point + decimals);
}

// The digits left of the point, with the trailing zeros that normalising removed put back: "12"
// with point 4 gives "1200". A value below 1 gives "0", never an empty text.
std::string IntegerDigits(const DecimalDigits& d) {
    if (d.point <= 0) return "0";
    std::string s = d.digits.substr(0, static_cast<std::size_t>(d.point));
    s.append(static_cast<std::size_t>(d.point) - s.size(), '0');
    return s;
}

// Places outside the stored digits read as 0, on either side: for 0.05, "5" with point -1, two
// decimals give "05". Digits past count are cut, so the caller rounds first.
std::string FractionDigits(const DecimalDigits& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        const int at = d.point + i;
        s += at >= 0 && at < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(at)] : '0';
    }
    return s;
}

std::string Grouped(const std::string& integer) {
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // Commas are counted from the right end: in "1234567" they go where 6 and 3 digits remain,
        // giving "1,234,567".
        if (i > 0 && (integer.size() - i) % 3 == 0) out += ',';
        out += integer[i];
    }
    return out;
}

// Needs d already rounded to the same number of decimals, as further digits are simply left out.
std::string Fixed(const DecimalDigits& d, int decimals, bool group) {
    std::string s = IntegerDigits(d);
    if (group) s = Grouped(s);
    if (decimals > 0) s += "." + FractionDigits(d, decimals);
    return s;
}

// A minus sign only when something non-zero is left to carry it: -0.001 with two decimals is "0.00".
std::string WithSign(const DecimalDigits& d, const std::string& body) {
    return d.negative && !d.IsZero() ? "-" + body : body;
}

// d.ddd E+xx; decimals < 0 shows every digit.
std::string Scientific(const DecimalDigits& d, int decimals, char e, std::size_t exponentDigits) {
    const std::string digits = d.IsZero() ? "0" : d.digits;
    std::string rest = digits.substr(1);
    // This pads or cuts but does not round; a caller that passes a count of decimals rounds to
    // decimals + 1 digits first.
    if (decimals >= 0) rest.resize(static_cast<std::size_t>(decimals), '0');
    std::string s(1, digits[0]);
    if (!rest.empty()) s += "." + rest;
    // The stored point stands before the first digit, while this form shows one digit ahead of it,
    // hence the 1 less: 123.45 is "12345" with point 3 and exponent 2.
    const int exponent = d.IsZero() ? 0 : d.point - 1;
    std::string power = std::to_string(std::abs(exponent));
    if (power.size() < exponentDigits) power.insert(0, exponentDigits - power.size(), '0');
    return s + e + (exponent < 0 ? '-' : '+') + power;
}

// The general form: fixed unless the exponent is beyond the digits shown or the value is below 1E-4.
std::string General(const DecimalDigits& d, int maxDigits, char e) {
    // 0.0001 is "1" with point -3 and stays fixed; 0.00001 has point -4 and becomes "1E-05".
    if (!d.IsZero() && (d.point > maxDigits || d.point < -3)) return Scientific(d, -1, e, 2);
    // Just enough decimals to show every stored digit; a whole number such as 1200, "12" with
    // point 4, needs none.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return Fixed(d, decimals, false);
}

// A standard format string: one letter and an optional precision of digits ("D", "F2", "x8").
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    // False sends the caller on to read the text as a custom pattern, so "0.00" and "F2x" both end
    // up there. An empty format also gives false, and callers deal with it themselves.
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0]))) return false;
    if (!std::all_of(format.begin() + 1, format.end(), IsDigit)) return false;
    letter = format[0];
    // -1 means that no precision was given, which each letter replaces with its own default.
    precision = -1;
    if (format.size() > 1) {
        // One letter and three digits at most: "F1000" is an error here rather than a custom
        // pattern.
        if (format.size() > 4) BadSpecifier();
        precision = std::atoi(std::string(format.substr(1)).c_str());
        if (precision > kMaxPrecision) BadSpecifier();
    }
    return true;
}

// A custom pattern: 0 and # are digits (0 always shown), the first "." the decimal point, "," between
// digits groups thousands and "," right of the last digit divides by 1000, "%" multiplies by 100;
// quoted text and \-escaped characters are literal, as is every other character. Up to three
// sections separated by ";" for positive, negative and zero values.
class CustomPattern {
public:
    static std::string Apply(DecimalDigits value, std::string_view format) {
        const std::vector<std::string_view> sections = Split(format);
        std::string_view section = sections[0];
        bool sign = true;
        // The negative section replaces the minus sign: -5 with "0;(0)" is "(5)". If that section
        // is empty, as in "0;", the first one is used and the sign returns: "-5".
        if (value.negative && !value.IsZero() && sections.size() >= 2 && !sections[1].empty()) {
            section = sections[1];
            sign = false;
        } else if (value.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
            section = sections[2];
        }
        return CustomPattern(section).Format(value, sign);
    }

private:
    enum class Kind { Zero, Hash, Point, Comma, Percent, Literal };
    // The fraction flag records whether the token stands right of the decimal point; text is
    // filled only for the kinds that print it unchanged.
    struct Token {
        Kind kind;
        std::string text;
        bool fraction = false;
    };

    // A ";" inside quotes or after a backslash does not separate sections. The result has at least
    // one entry, possibly empty, so the first can be read without a check. The views point into
    // format and must not outlive it.
    static std::vector<std::string_view> Split(std::string_view format) {
        std::vector<std::string_view> sections;
        std::size_t start = 0;
        char quote = 0;
        for (std::size_t i = 0; i < format.size(); ++i) {
            const char c = format[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\\') {
                ++i;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ';') {
                sections.push_back(format.substr(start, i - start));
                start = i + 1;
            }
        }
        sections.push_back(format.substr(start));
        return sections;
    }

    // Turns one section into tokens. Quotes and escapes are resolved here, so Format meets them as
    // plain literals.
    explicit CustomPattern(std::string_view section) {
        bool fraction = false;
        for (std::size_t i = 0; i < section.size(); ++i) {
            const char c = section[i];
            if (c == '0' || c == '#') {
                m_Tokens.push_back({c == '0' ? Kind::Zero : Kind::Hash, {}, fraction});
            } else if (c == '.' && !fraction) {
                fraction = true;
                m_Tokens.push_back({Kind::Point, {}, false});
            } else if (c == '.') {
                continue;  // only the first point counts
            } else if (c == ',' && !fraction) {
                m_Tokens.push_back({Kind::Comma, {}, false});
            } else if (c == '%') {
                m_Tokens.push_back({Kind::Percent, "%", fraction});
            } else if (c == '\\' && i + 1 < section.size()) {
                m_Tokens.push_back({Kind::Literal, std::string(1, section[++i]), fraction});
            } else if (c == '\'' || c == '"') {
                const std::size_t end = section.find(c, i + 1);
                // A quote that is never closed takes the rest of the section as literal text.
                const std::size_t stop = end == std::string_view::npos ? section.size() : end;
                m_Tokens.push_back(
                    {Kind::Literal, std::string(section.substr(i + 1, stop - i - 1)), fraction});
                i = stop;
            } else {
                m_Tokens.push_back({Kind::Literal, std::string(1, c), fraction});
            }
        }
    }

    // Works in two passes: the first counts placeholders and finds the grouping, scaling and
    // percent signs, because the digits must be scaled and rounded before any can be written; the
    // second writes the tokens in order.
    std::string Format(DecimalDigits value, bool sign) const {
        int integerSlots = 0, minInteger = 0, fractionSlots = 0, minFraction = 0, scale = 0, percent = 0;
        bool group = false, seenZero = false;
        for (std::size_t i = 0; i < m_Tokens.size(); ++i) {
            const Token& t = m_Tokens[i];
            const bool digit = t.kind == Kind::Zero || t.kind == Kind::Hash;
            if (digit && !t.fraction) {
                ++integerSlots;
                seenZero = seenZero || t.kind == Kind::Zero;
                // From the first 0 onwards every integer placeholder forces a digit, even a #:
                // "#0#" shows 5 as "05".
                if (seenZero) ++minInteger;
            } else if (digit) {
                ++fractionSlots;
                // The last 0 sets the minimum, so a # before it is forced too: ".#0" shows two
                // decimals at least.
                if (t.kind == Kind::Zero) minFraction = fractionSlots;
            } else if (t.kind == Kind::Percent) {
                ++percent;
            } else if (t.kind == Kind::Comma) {
                // Grouping between integer digits; scaling when no integer digit follows.
                const bool digitBefore = integerSlots > 0;
                bool digitAfter = false;
                for (std::size_t j = i + 1; j < m_Tokens.size() && !digitAfter; ++j) {
                    digitAfter = !m_Tokens[j].fraction &&
                                 (m_Tokens[j].kind == Kind::Zero || m_Tokens[j].kind == Kind::Hash);
                    if (m_Tokens[j].kind == Kind::Point) break;
                }
                // In "#,##0" a digit follows the comma, so it groups; in "0,," none does, so each
                // comma divides by 1000 and 1234567 is shown as "1".
                if (digitBefore && digitAfter) group = true;
                if (digitBefore && !digitAfter) ++scale;
            }
        }
        // Scaling only moves the point, and it comes before rounding so that the shown value is
        // what gets rounded: 0.1256 with "0.0%" becomes 12.56 and then "12.6%".
        if (!value.IsZero()) value.point += 2 * percent - 3 * scale;
        RoundToDecimals(value, fractionSlots);

        std::string integer = IntegerDigits(value);
        // A lone zero is shown only if a 0 placeholder asks for it, which the padding below takes
        // care of: 0.5 is ".5" with "#.#" and "0.5" with "0.#".
        if (integer == "0") integer.clear();
        if (static_cast<int>(integer.size()) < minInteger)
            integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
        // Grouping follows the padding, so the added zeros are grouped as well: 5 with "0,000"
        // gives "0,005".
        if (group) integer = Grouped(integer);
        // All fraction places are produced first, then trailing zeros beyond the forced ones go:
        // 1.5 with "0.0##" starts as "500" and ends as "5".
        std::string fraction = FractionDigits(value, fractionSlots);
        while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') fraction.pop_back();

        std::string out;
        int slot = 0, fractionAt = 0;
        bool integerPlaced = false;
        auto placeInteger = [&] {
            if (!integerPlaced) out += integer;
            integerPlaced = true;
        };
        for (const Token& t : m_Tokens) {
            switch (t.kind) {
                case Kind::Zero:
                case Kind::Hash:
                    if (!t.fraction) {
                        // The integer digits go where the first integer placeholder is.
                        if (slot++ == 0) placeInteger();
                    } else {
                        placeInteger();
                        if (fractionAt < static_cast<int>(fraction.size()))
                            out += fraction[static_cast<std::size_t>(fractionAt)];
                        ++fractionAt;
                    }
                    break;
                case Kind::Point:
                    placeInteger();
                    // The point is dropped with an empty fraction: 3 with "0.##" gives "3".
                    if (!fraction.empty()) out += '.';
                    break;
                case Kind::Comma:
                    break;
                case Kind::Percent:
                case Kind::Literal:
                    out += t.text;
                    break;
            }
        }
        if (integerSlots + fractionSlots > 0) placeInteger();
        // The minus goes before the whole text, literals included: -5 with "$0" is "-$5".
        return sign && value.negative && !value.IsZero() ? "-" + out : out;
    }

    std::vector<Token> m_Tokens;
};

std::string FormatDecimalStandard(DecimalDigits d, char letter, int precision);

// Takes the number twice: sign and magnitude for the decimal forms, raw with its width in bits for
// hexadecimal.
std::string FormatInteger(bool negative, std::uint64_t magnitude, std::uint64_t raw, int bits,
                          std::string_view format) {
    DecimalDigits d = FromInteger(negative, magnitude);
    if (format.empty()) return WithSign(d, IntegerDigits(d));
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(format, letter, precision)) return CustomPattern::Apply(d, format);
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'D': {
            std::string digits = IntegerDigits(d);
            // The precision is a minimum of digits and does not count the sign: -5 with "D3" is
            // "-005".
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return WithSign(d, digits);
        }
        case 'X': {
            // The mask drops the sign-extended upper bits, so -1 with 32 bits gives "FFFFFFFF". A
            // full 64 bits skips it, because shifting a 64-bit value by 64 is undefined.
            const std::uint64_t value = bits >= 64 ? raw : raw & ((std::uint64_t{1} << bits) - 1);
            std::string hex = letter == 'X' ? fmt::format("{:X}", value) : fmt::format("{:x}", value);
            if (precision > static_cast<int>(hex.size()))
                hex.insert(0, static_cast<std::size_t>(precision) - hex.size(), '0');
            return hex;
        }
        case 'G':
            // Without a positive precision an integer is shown in full and never takes an
            // exponent.
            if (precision <= 0) return WithSign(d, IntegerDigits(d));
            RoundToDigits(d, precision);
            // A precision shorter than the number brings the exponent: 12345 with "G2" is rounded
            // to "12" with point 5, and 5 > 2 gives "1.2E+04".
            return WithSign(d, General(d, precision, letter == 'g' ? 'e' : 'E'));
        case 'R':
            BadSpecifier();
        default:
            return FormatDecimalStandard(d, letter, precision);
    }
}

// The letters shared by integers and floating-point values. It works on its own copy of the
// digits, which each case rounds before laying them out.
std::string FormatDecimalStandard(DecimalDigits d, char letter, int precision) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'F':
            RoundToDecimals(d, precision < 0 ? 2 : precision);
            return WithSign(d, Fixed(d, precision < 0 ? 2 : precision, false));
        case 'N':
            RoundToDecimals(d, precision < 0 ? 2 : precision);
            return WithSign(d, Fixed(d, precision < 0 ? 2 : precision, true));
        case 'P':
            // Two places to the right multiplies by 100 without any arithmetic error: 0.1234
            // becomes "12.34 %".
            if (!d.IsZero()) d.point += 2;
            RoundToDecimals(d, precision < 0 ? 2 : precision);
            return WithSign(d, Fixed(d, precision < 0 ? 2 : precision, true) + " %");
        case 'C': {
            RoundToDecimals(d, precision < 0 ? 2 : precision);
            const std::string body = "\xC2\xA4" + Fixed(d, precision < 0 ? 2 : precision, true);
            // Parentheses stand in for the minus sign, and an amount that rounds to zero gets
            // neither.
            return d.negative && !d.IsZero() ? "(" + body + ")" : body;
        }
        case 'E': {
            const int decimals = precision < 0 ? 6 : precision;
            // One digit stands before the point, so six decimals need seven digits: 1234.5 with
            // "E" is "1.234500E+003".
            RoundToDigits(d, decimals + 1);
            return WithSign(d, Scientific(d, decimals, letter == 'e' ? 'e' : 'E', 3));
        }
        case 'G':
            // Needs a positive precision, since -1 would round the value away to zero; both
            // callers handle a missing or zero one before they get here.
            RoundToDigits(d, precision);
            return WithSign(d, General(d, precision, letter == 'g' ? 'e' : 'E'));
        default:
            BadSpecifier();
    }
}

std::string FormatFloating(double value, bool single, std::string_view format) {
    // These have no digits to work with, so they are answered first and ignore the format, even an
    // invalid one.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char letter = 0;
    int precision = -1;
    const bool standard = ParseStandard(format, letter, precision);
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // Forms without a precision use the shortest digits that read back; a precision given to "R"
    // is ignored.
    if (format.empty() || (standard && (upper == 'R' || (upper == 'G' && precision <= 0)))) {
        const DecimalDigits d = Shortest(value, single);
        // At least 7 or 15 places stay fixed before an exponent is used: the double 1e14 has point
        // 15 and is written out, 1e15 has point 16 and becomes "1E+15".
        const int maxDigits = std::max(static_cast<int>(d.digits.size()), single ? 7 : 15);
        return WithSign(d, General(d, maxDigits, letter == 'g' || letter == 'r' ? 'e' : 'E'));
    }
    // Patterns and precisions round the exact value, not the shortest text: 2.675 is stored
    // slightly below that, so "F2" gives "2.67", while 0.125 is an exact tie and gives "0.13".
    if (!standard) return CustomPattern::Apply(Exact(value), format);
    if (upper == 'D' || upper == 'X') BadSpecifier();
    return FormatDecimalStandard(Exact(value), letter, precision);
}

// Counts the bytes that do not continue a UTF-8 sequence, so a two-byte letter takes one column of
// the alignment.
std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Null, text, characters and booleans ignore the specifier, so an unsuitable one raises no error
// for them; the other kinds pass it on.
std::string FormatArg::ToText(std::string_view format) const {
    switch (m_Kind) {
        case Kind::Null:
            return {};
        case Kind::Text:
        case Kind::Char:
            return m_Text;
        case Kind::Bool:
            return m_Unsigned ? "True" : "False";
        case Kind::Signed:
        case Kind::Unsigned: {
            const bool negative = m_Kind == Kind::Signed && m_Signed < 0;
            // Adding 1 before negating keeps the smallest 64-bit value in range, as its plain
            // negation would overflow; the 1 is given back in unsigned arithmetic. Values that are
            // not negative are read from m_Unsigned, which must therefore hold them for signed
            // arguments too.
            const std::uint64_t magnitude =
                negative ? static_cast<std::uint64_t>(-(m_Signed + 1)) + 1 : m_Unsigned;
            return FormatInteger(negative, magnitude, m_Unsigned, m_Bits, format);
        }
        case Kind::Single:
        case Kind::Double:
            return FormatFloating(m_Double, m_Kind == Kind::Single, format);
        case Kind::Other:
            return m_Other(format);
    }
    return {};
}

std::string FormatArg::FormatWithSpecifier(std::string_view specifier,
                                           const std::function<std::string(std::string_view)>& run) {
    try {
        // The specifier is wrapped into a replacement field for run, and a refusal by fmt leaves
        // as the same FormatError the number formats raise.
        return run("{:" + std::string(specifier) + "}");
    } catch (const fmt::format_error&) {
        BadSpecifier();
    }
}

// Appends as it goes: when an item fails, the text before it is already in out.
void CompositeFormat::AppendTo(fmt::memory_buffer& out, std::string_view f, const FormatArg* const* args,
                               std::size_t count) {
    auto append = [&](std::string_view s) { out.append(s.data(), s.data() + s.size()); };
    auto number = [&](std::size_t& i) {
        // At least one digit must stand right here, so "{}" and "{ 0}" are malformed; spaces are
        // accepted only after the number.
        if (i >= f.size() || !IsDigit(f[i])) BadFormat();
        std::size_t value = 0;
        while (i < f.size() && IsDigit(f[i])) {
            value = value * 10 + static_cast<std::size_t>(f[i++] - '0');
            // Checked after each digit, so a long run of digits is refused before it can overflow;
            // 999999 is the largest number accepted.
            if (value >= kMaxIndex) BadFormat();
        }
        return value;
    };
    auto skipSpaces = [&](std::size_t& i) {
        while (i < f.size() && f[i] == ' ') ++i;
    };
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                append("}");
                i += 2;
                continue;
            }
            BadFormat();
        }
        if (c != '{') {
            // Literal text is copied in one piece up to the next brace, or to the end if there is
            // none.
            const std::size_t next = std::min(f.find_first_of("{}", i), f.size());
            append(f.substr(i, next - i));
            i = next;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            append("{");
            i += 2;
            continue;
        }
        ++i;
        const std::size_t index = number(i);
        skipSpaces(i);
        long alignment = 0;
        if (i < f.size() && f[i] == ',') {
            ++i;
            skipSpaces(i);
            const bool left = i < f.size() && f[i] == '-';
            if (left) ++i;
            const auto width = static_cast<long>(number(i));
            alignment = left ? -width : width;
            skipSpaces(i);
        }
        std::string specifier;
        if (i < f.size() && f[i] == ':') {
            for (++i;; ++i) {
                if (i >= f.size()) BadFormat();
                // Only a single closing brace ends the specifier, and a string that runs out
                // before one is malformed.
                if (f[i] == '}' && !(i + 1 < f.size() && f[i + 1] == '}')) break;
                if (f[i] == '{' && !(i + 1 < f.size() && f[i + 1] == '{')) BadFormat();
                if (f[i] == '{' || f[i] == '}') ++i;  // a doubled brace in a format string is one brace
                specifier += f[i];
            }
        }
        if (i >= f.size() || f[i] != '}') BadFormat();
        ++i;
        // Tested only once the item has been read to its closing brace, so a malformed item is
        // reported as such even if its index is also out of range.
        if (index >= count)
            throw FormatError(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        const std::string text = args[index]->ToText(specifier);
        // The width is a minimum and never cuts: "{0,6}" puts four spaces before "42", "{0,-6}"
        // puts them after it, and a longer text is appended whole.
        const std::size_t width = static_cast<std::size_t>(std::labs(alignment));
        const std::size_t length = CodePoints(text);
        if (alignment > 0 && length < width) append(std::string(width - length, ' '));
        append(text);
        if (alignment < 0 && length < width) append(std::string(width - length, ' '));
    }
}

}  // namespace pellora
