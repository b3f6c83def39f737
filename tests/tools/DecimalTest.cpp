/*
 * Checks Decimal from text to value and back, through shifts by powers of ten, rounding,
 * comparison and conversion to and from floating point. Results are mostly compared as text,
 * because equality ignores the scale (1.50 equals 1.5) and only the text shows how many decimals
 * were kept. Two rounding rules meet here: digits that do not fit go half to even, while ToFixed
 * takes midpoints away from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/engine/Errors.h"
#include "tools/Decimal.h"

namespace pellora {
namespace {

TEST(DecimalTest, ParsesAndWritesBackEveryDigitOfItsScale) {
    struct Case {
        const char* text;
        const char* written;
    };
    // Leading zeros and a plus sign are dropped, but trailing zeros stay as part of the scale. In
    // the rounding cases 1.5 units of the 28th decimal become 2, 2.5 also become 2, and 2.51
    // become 3.
    const Case cases[] = {
        {"0", "0"},
        {"42", "42"},
        {"1.50", "1.50"},
        {" -0.05 ", "-0.05"},
        {"+7.", "7"},
        {"000123.4000", "123.4000"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"0.1234567890123456789012345678", "0.1234567890123456789012345678"},
        // Digits past what 96 bits or 28 decimals keep are rounded half to even.
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000251", "0.0000000000000000000000000003"},
        {"7922816251426433759354395033.45", "7922816251426433759354395033.4"},
        {"1.23456789012345678901234567891", "1.2345678901234567890123456789"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decimal::Parse(c.text).ToString(), c.written) << c.text;
}

TEST(DecimalTest, RejectsTextThatIsNotANumberAndValuesOutOfRange) {
    for (const char* bad :
         {"", " ", "-", ".", "1.2.3", "1,5", "1e3", "1.5k", "1.5AB", "0x10", "12 3", "--1", "NaN"})
        EXPECT_THROW(Decimal::Parse(bad), FormatError) << bad;
    // The last text is a midpoint: ...335.5 rounds to the even ...336, one above the maximum, so
    // it overflows only through rounding.
    for (const char* big : {"79228162514264337593543950336", "100000000000000000000000000000",
                            "79228162514264337593543950335.5"})
        EXPECT_THROW(Decimal::Parse(big), OverflowError) << big;
    EXPECT_THROW(Decimal::Parse("1").MulPow10(29), OverflowError);
    // This value is one unit too large for 96 bits at 28 decimals, so parsing rounds it to ...5034
    // at 27; shifted, that is ...50340, past the maximum. The value on the next line fits and
    // lands exactly on it.
    EXPECT_THROW(Decimal::Parse("7.9228162514264337593543950336").MulPow10(28), OverflowError);
    EXPECT_EQ(Decimal::Parse("7.9228162514264337593543950335").MulPow10(28), Decimal::MaxValue());
    EXPECT_THROW(Decimal::FromDouble(1e29), OverflowError);
}

TEST(DecimalTest, PowersOfTenShiftExactly) {
    EXPECT_EQ(Decimal::Parse("1.5").MulPow10(18).ToString(), "1500000000000000000");
    // The shift uses up decimals instead of adding zeros: 0.015 has three, and two of them go,
    // leaving "1.5" and not "1.50".
    EXPECT_EQ(Decimal::Parse("0.015").MulPow10(2).ToString(), "1.5");
    EXPECT_EQ(Decimal(1234567).DivPow10(6).ToString(), "1.234567");
    EXPECT_EQ(Decimal(5).MulPow10(25).DivPow10(24), Decimal(50));
    // Below the 28th decimal the quotient is rounded, midpoints to the even digit.
    const std::pair<const char*, const char*> rounded[] = {
        {"1.5", "0.0000000000000000000000000002"},   {"2.5", "0.0000000000000000000000000002"},
        {"3.5", "0.0000000000000000000000000004"},   {"2.51", "0.0000000000000000000000000003"},
        {"-2.5", "-0.0000000000000000000000000002"}, {"0.49", "0.0000000000000000000000000000"},
    };
    for (const auto& [value, quotient] : rounded)
        EXPECT_EQ(Decimal::Parse(value).DivPow10(28).ToString(), quotient) << value;
}

TEST(DecimalTest, RoundsToFixedDecimalsWithMidpointsAwayFromZero) {
    struct Case {
        const char* value;
        int decimals;
        const char* text;
    };
    // 1.245 gives 1.25 where half to even would give 1.24. A negative value that rounds to zero
    // loses its sign, and a carry may add a digit, as in 99.96 to 100.0.
    const Case cases[] = {
        {"1.5", 2, "1.50"},     {"1.234567", 2, "1.23"}, {"1.235", 2, "1.24"}, {"1.245", 2, "1.25"},
        {"-1.245", 2, "-1.25"}, {"999.6", 0, "1000"},    {"999.4", 0, "999"},  {"0.5", 0, "1"},
        {"2.5", 0, "3"},        {"-0.4", 0, "0"},        {"12", 3, "12.000"},  {"99.96", 1, "100.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decimal::Parse(c.value).ToFixed(c.decimals), c.text) << c.value;
}

TEST(DecimalTest, ComparesValuesAcrossScales) {
    EXPECT_EQ(Decimal::Parse("1.50"), Decimal::Parse("1.5"));
    EXPECT_EQ(Decimal::Parse("-0.00"), Decimal(0));
    // These two differ from 1000 only far past the precision of a double, so a comparison through
    // floating point would call them equal.
    EXPECT_LT(Decimal::Parse("999.9999999999999999999999999"), Decimal(1000));
    EXPECT_GT(Decimal::Parse("1000.0000000000000000000000001"), Decimal(1000));
    EXPECT_LT(Decimal::Parse("-5"), Decimal::Parse("-4.9"));
    EXPECT_LT(Decimal(-1), Decimal(0));
    // Parsing already rounds this to ...334, which is why it is below the maximum, while ...334.9
    // rounds up to it.
    EXPECT_GT(Decimal::MaxValue(), Decimal::Parse("79228162514264337593543950334.4"));
    EXPECT_EQ(Decimal::MaxValue(),
              Decimal::Parse("79228162514264337593543950334.9"));  // 29 digits kept, rounded
}

TEST(DecimalTest, ConvertsFromAndToBinaryFloatingPoint) {
    // 999.6 has no exact binary form; keeping fifteen significant digits hides the error behind
    // them.
    EXPECT_EQ(Decimal::FromDouble(999.6).ToString(), "999.6");
    EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
    EXPECT_EQ(Decimal::FromDouble(-1234.5678).ToString(), "-1234.5678");
    EXPECT_EQ(Decimal::FromDouble(1e20).ToString(), "100000000000000000000");
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0).ToString(), "0.333333333333333");  // fifteen digits
    EXPECT_FLOAT_EQ(Decimal::Parse("1.23456").ToFloat(), 1.23456f);
    EXPECT_DOUBLE_EQ(Decimal::Parse("-2.5").ToDouble(), -2.5);
}

}  // namespace
}  // namespace pellora
