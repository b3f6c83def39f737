/*
 * Base-10 arithmetic on an integer coefficient and a count of decimal places, done in 128-bit
 * integers so that intermediate results have room above the 96-bit limit. Parsing, conversion from
 * double and Pow10 build their results through FromParts, which enforces the limits; scaling,
 * rounding and negation change a copy's fields directly and have to keep within them on their own.
 * Two roundings are in use: digits that do not fit are rounded half to even, while Round, and
 * ToFixed through it, sends midpoints away from zero.
 */
#include "tools/Decimal.h"

#include <algorithm>

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/Errors.h"

namespace pellora {

namespace {
using uint128 = Decimal::uint128;

constexpr uint128 kMaxCoefficient = (static_cast<uint128>(1) << 96) - 1;

// Good up to n = 38: 10^39 does not fit in 128 bits and would wrap without notice, so callers must
// keep n within that.
constexpr uint128 Pow10u(int n) {
    uint128 v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

[[noreturn]] void Overflow() {
    throw OverflowError("Value was either too large or too small for a Decimal.");
}

// coefficient / 10^digits, rounded half to even (how the platform drops digits it cannot keep).
uint128 DivRoundEven(uint128 coefficient, int digits) {
    if (digits <= 0) return coefficient;
    // Half of 10^39 is already above the largest 128-bit value, so the quotient would round to 0
    // anyway, and Pow10u stays in its range.
    if (digits > 38) return 0;
    uint128 divisor = Pow10u(digits);
    uint128 q = coefficient / divisor, r = coefficient % divisor, half = divisor / 2;
    // On an exact half the quotient moves only when it is odd: 25 less one digit gives 2, 35 gives
    // 4.
    if (r > half || (r == half && (q & 1))) ++q;
    return q;
}

// Works from the last digit to the first, as std::to_string takes no 128-bit integer. Zero is
// handled apart because the loop would leave the text empty.
std::string Digits(uint128 v) {
    if (v == 0) return "0";
    std::string s;
    while (v) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}
}  // namespace

Decimal::Decimal(std::int64_t value) {
    m_Negative = value < 0;
    // The lowest int64 has no positive counterpart, so 1 is added before negating and given back
    // after widening: -2^63 turns into 2^63 - 1, then 2^63.
    m_Coefficient = m_Negative ? static_cast<uint128>(-(value + 1)) + 1 : static_cast<uint128>(value);
}

// The scale is checked as an int, before it is narrowed to a byte, and is kept as given: 150 with
// scale 2 stays 1.50.
Decimal Decimal::FromParts(uint128 coefficient, int scale, bool negative) {
    if (scale < 0 || scale > kMaxScale)
        throw ArgumentError("Decimal's scale value must be between 0 and 28, inclusive.", "scale");
    if (coefficient > kMaxCoefficient) Overflow();
    Decimal d;
    d.m_Coefficient = coefficient;
    d.m_Scale = static_cast<std::uint8_t>(scale);
    d.m_Negative = negative;
    return d;
}

Decimal Decimal::FromDouble(double value) {
    // NaN and the infinities have to stop here, since their text has no exponent to split at
    // below.
    if (!std::isfinite(value) || std::fabs(value) > 7.9228162514264338e28) Overflow();
    // Fifteen significant digits, written out without an exponent and read back exactly.
    std::string text = fmt::format("{:.14e}", value);
    auto e = text.find('e');
    int exponent = std::stoi(text.substr(e + 1));
    std::string mantissa = text.substr(0, e);  // [-]d.dddddddddddddd
    bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    mantissa.erase(1, 1);  // 15 digits, the point after the first
    uint128 coefficient = 0;
    for (char c : mantissa) coefficient = coefficient * 10 + static_cast<uint128>(c - '0');
    // The 15 digits read as an integer are 10^14 times the mantissa. For 123.456 the exponent is
    // 2, so the coefficient 123456000000000 gets scale 12, and dropping nine zeros leaves 123456
    // with scale 3.
    int scale = 14 - exponent;
    if (scale < 0) return FromParts(coefficient * Pow10u(-scale), 0, negative);
    if (scale > kMaxScale) {
        coefficient = DivRoundEven(coefficient, scale - kMaxScale);
        scale = kMaxScale;
    }
    // Trailing zeros a double does not carry are dropped (0.1 is 0.1, not 0.100000000000000).
    while (scale > 0 && coefficient % 10 == 0) {
        coefficient /= 10;
        --scale;
    }
    return FromParts(coefficient, scale, negative);
}

Decimal Decimal::Parse(std::string_view text) {
    auto fail = [&]() -> Decimal {
        throw FormatError("The input string '" + std::string(text) + "' was not in a correct format.");
    };
    size_t i = 0, n = text.size();
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (i < n && space(text[i])) ++i;
    while (n > i && space(text[n - 1])) --n;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Significant digits are collected exactly; those past what fits are rounded away.
    uint128 coefficient = 0;
    int scale = 0;
    bool point = false, any = false, dropped = false, firstDropped = true, stickyAfterHalf = false;
    int dropDigit = 0;
    for (; i < n; ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return fail();
        any = true;
        int digit = c - '0';
        if (coefficient == 0 && digit == 0 && !point) continue;  // leading zeros
        uint128 next = coefficient * 10 + static_cast<uint128>(digit);
        bool fits = next <= kMaxCoefficient && (!point || scale < kMaxScale);
        // After one dropped digit no later one may be appended, even a smaller one that would fit,
        // or it would land in the wrong decimal place.
        if (fits && !dropped) {
            coefficient = next;
            if (point) ++scale;
            continue;
        }
        // A digit that cannot be kept: an integer digit means the value is too large.
        if (!point) Overflow();
        if (firstDropped) {
            dropDigit = digit;
            firstDropped = false;
        } else if (digit != 0) {
            stickyAfterHalf = true;
        }
        dropped = true;
    }
    if (!any) return fail();
    if (dropped) {
        bool roundUp = dropDigit > 5 || (dropDigit == 5 && (stickyAfterHalf || (coefficient & 1)));
        if (roundUp) {
            ++coefficient;
            // Rounding up from the largest coefficient passes 96 bits; giving up one decimal place
            // makes room again, which scale 0 cannot offer.
            if (coefficient > kMaxCoefficient) {
                coefficient = DivRoundEven(coefficient, 1);
                if (scale == 0) Overflow();
                --scale;
            }
        }
    }
    return FromParts(coefficient, scale, negative);
}

Decimal Decimal::MaxValue() {
    return FromParts(kMaxCoefficient, 0, false);
}

Decimal Decimal::Pow10(int exponent) {
    if (exponent < 0 || exponent > kMaxScale) throw ArgumentError("exponent out of range", "exponent");
    return FromParts(Pow10u(exponent), 0, false);
}

Decimal Decimal::MulPow10(int exponent) const {
    if (exponent < 0) return DivPow10(-exponent);
    Decimal d = *this;
    // Lowering the scale costs nothing, so it is used up before the coefficient grows: 1.25 times
    // 10^3 goes from 125 at scale 2 to 125 at scale 0, then to 1250.
    int fromScale = std::min<int>(exponent, d.m_Scale);
    d.m_Scale = static_cast<std::uint8_t>(d.m_Scale - fromScale);
    for (int left = exponent - fromScale; left > 0; --left) {
        if (d.m_Coefficient > kMaxCoefficient / 10) Overflow();
        d.m_Coefficient *= 10;
    }
    return d;
}

Decimal Decimal::DivPow10(int exponent) const {
    if (exponent < 0) return MulPow10(-exponent);
    Decimal d = *this;
    int scale = d.m_Scale + exponent;
    if (scale > kMaxScale) {
        // Places past the 28th are rounded off: coefficient 25 at scale 27, divided by 10^2, would
        // need scale 29 and becomes 2 at scale 28.
        d.m_Coefficient = DivRoundEven(d.m_Coefficient, scale - kMaxScale);
        scale = kMaxScale;
    }
    d.m_Scale = static_cast<std::uint8_t>(scale);
    return d;
}

Decimal Decimal::Round(int decimals) const {
    if (decimals < 0 || decimals > kMaxScale)
        throw ArgumentError("Decimal can only round to between 0 and 28 digits of precision.", "decimals");
    if (decimals >= m_Scale) return *this;
    uint128 divisor = Pow10u(m_Scale - decimals);
    uint128 q = m_Coefficient / divisor, r = m_Coefficient % divisor;
    // For 2.345 to two places, q is 234 and r is 5 of 10, so the result is 2.35.
    if (r * 2 >= divisor) ++q;  // midpoints away from zero
    Decimal d;
    d.m_Coefficient = q;
    d.m_Scale = static_cast<std::uint8_t>(decimals);
    d.m_Negative = m_Negative;
    return d;
}

std::string Decimal::ToFixed(int decimals) const {
    decimals = std::max(decimals, 0);
    // A decimal holds no digit past the 28th place: longer patterns only add zeros.
    Decimal r = Round(std::min(decimals, kMaxScale));
    // The rounded digits, the fraction padded with zeros to `decimals` places.
    std::string digits = Digits(r.m_Coefficient);
    // Zeros in front guarantee at least one digit before the point: 0.05 has the digits "5" at
    // scale 2, which become "005" and split into "0" and "05".
    if (digits.size() <= r.m_Scale) digits.insert(0, r.m_Scale - digits.size() + 1, '0');
    std::string whole = digits.substr(0, digits.size() - r.m_Scale);
    std::string fraction = digits.substr(digits.size() - r.m_Scale);
    fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    // IsNegative is false for a zero coefficient, so -0.04 to one place prints "0.0" without a
    // sign.
    std::string out = r.IsNegative() ? "-" : "";
    out += whole;
    if (decimals > 0) out += "." + fraction;
    return out;
}

std::string Decimal::ToString() const {
    return ToFixed(m_Scale);
}

double Decimal::ToDouble() const {
    long double v = static_cast<long double>(m_Coefficient) / std::pow(10.0L, m_Scale);
    return static_cast<double>(m_Negative ? -v : v);
}

float Decimal::ToFloat() const {
    return static_cast<float>(ToDouble());
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.m_Negative = !d.m_Negative;
    return d;
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    bool an = a.IsNegative(), bn = b.IsNegative();
    // A zero with its sign flag set counts as not negative here, so it equals plain zero.
    if (an != bn) return an ? -1 : 1;
    // Whole parts first, then the fractions on a common scale (each below 10^28, so no overflow).
    uint128 aw = a.m_Coefficient / Pow10u(a.m_Scale), bw = b.m_Coefficient / Pow10u(b.m_Scale);
    int mag = 0;
    if (aw != bw) {
        mag = aw < bw ? -1 : 1;
    } else {
        // 1.5 and 1.50 both give 5 * 10^27 here, so equal values match whatever their scales.
        uint128 af = (a.m_Coefficient % Pow10u(a.m_Scale)) * Pow10u(kMaxScale - a.m_Scale);
        uint128 bf = (b.m_Coefficient % Pow10u(b.m_Scale)) * Pow10u(kMaxScale - b.m_Scale);
        mag = af == bf ? 0 : (af < bf ? -1 : 1);
    }
    return an ? -mag : mag;
}

}  // namespace pellora
