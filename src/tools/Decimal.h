#pragma once
// An exact base-10 number with the range of the platform decimal: a 96-bit unsigned coefficient, a
// sign and a scale of 0 to 28 (value = ±coefficient / 10^scale), so 28 to 29 significant digits.
// A result beyond ±79228162514264337593543950335 raises OverflowError; digits below the 28th decimal
// are rounded half to even, as the platform decimal does.
//
// Our own type: the decimal libraries Debian carries (mpdecimal, libdfp, Intel's decimal floating
// point) are IEEE decimal floats with other precisions and an infinity where this range overflows;
// matching the 96-bit range and its error would take the same checks as the whole of this type.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellora {

class Decimal {
public:
    using uint128 = unsigned __int128;
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    Decimal(std::int64_t value);  // NOLINT: integers widen implicitly, as for the platform decimal
    Decimal(int value) : Decimal(static_cast<std::int64_t>(value)) {}  // NOLINT

    // ±coefficient / 10^scale; OverflowError past 96 bits, ArgumentError for a scale above 28.
    static Decimal FromParts(uint128 coefficient, int scale, bool negative);
    // Rounded to 15 significant digits, as the platform converts a double; OverflowError out of range.
    static Decimal FromDouble(double value);
    // Optional white space, an optional sign, digits with an optional "." and fraction (the point is
    // always "."). FormatError when it is not such a number, OverflowError when it is too large.
    static Decimal Parse(std::string_view text);

    static Decimal MaxValue();
    // 10^exponent for 0 <= exponent <= 28.
    static Decimal Pow10(int exponent);

    // The value times or divided by 10^exponent, exactly; OverflowError when the product is out of range.
    Decimal MulPow10(int exponent) const;
    Decimal DivPow10(int exponent) const;

    // Rounded to `decimals` places (0 to 28), midpoints away from zero.
    Decimal Round(int decimals) const;
    // Exactly `decimals` places after the point ("1.50"); none and no point for 0 ("2").
    std::string ToFixed(int decimals) const;
    // Every digit the value carries, trailing zeros of its scale included ("1.50").
    std::string ToString() const;

    float ToFloat() const;
    double ToDouble() const;

    bool IsNegative() const { return m_Negative && m_Coefficient != 0; }
    uint128 coefficient() const { return m_Coefficient; }
    int scale() const { return m_Scale; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return Compare(a, b) <=> 0;
    }
    Decimal operator-() const;

private:
    static int Compare(const Decimal& a, const Decimal& b);

    uint128 m_Coefficient = 0;
    std::uint8_t m_Scale = 0;
    bool m_Negative = false;
};

}  // namespace pellora
