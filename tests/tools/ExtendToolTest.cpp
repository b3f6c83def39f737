/*
 * Checks what ExtendTool writes, reads and converts, mostly through tables that pair an input with
 * the exact result expected. The plain tests need values alone: amounts go to short forms and
 * back, text becomes numbers, seconds become a clock, and angles turn into directions. The
 * fixture's tests run with an engine, because they write to labels, walk a tree of objects and
 * send vibration to a simulated device. That device, the activity and the log sink are set through
 * static calls and outlast a test's body, so the fixture undoes them after each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/android/DeviceSim.h"
#include "platform/android/HostRecorder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Text.h"
#include "support/EngineFixture.h"
#include "tools/ExtendTool.h"

namespace pellora {
namespace {

// Amounts go in as text because a double keeps only about 16 significant digits, while the amounts
// here have up to 29.
Decimal D(const char* text) {
    return Decimal::Parse(text);
}

TEST(ExtendToolTest, ShortFormsWithTheLargestUnitReached) {
    struct Case {
        const char* amount;
        // The decimals shown beside a unit. An amount without a unit ignores the count, so 0.25
        // with 29 gives 0, and a negative count works like zero.
        int fixNum;
        const char* text;
    };
    // The unit is picked before rounding, so rounding can't lift an amount into the next one:
    // 999.6 gives 1000, not 1.00k, and 26 nines divided by 10^24 round to 100.0ad, not 1.0ae. Each
    // unit is a thousand times the one before, up to ad at 10^24; ae breaks the pattern at 10^26,
    // only a hundred times ad.
    const Case cases[] = {
        {"1500", 2, "1.50k"},
        {"1234567", 2, "1.23m"},
        {"999", 2, "999"},
        {"999.6", 2, "1000"},   // below the threshold: rounded as a whole number
        {"-5000", 2, "-5000"},  // negative amounts take no unit
        {"100000000000000000000000000", 0, "1ae"},
        {"50000000000000000000000000", 1, "50.0ad"},
        {"99999999999999999999999999", 1, "100.0ad"},  // just below 10^26
        {"1000000000000000000000000000", 0, "10ae"},   // no unit for 10^27
        {"1000000000000000000000", -3, "1ac"},         // no decimals below 1
        {"2500000000", 3, "2.500b"},
        {"7100000000000", 1, "7.1t"},
        {"1999999999999999", 2, "2.00aa"},
        {"1000000000000000000", 2, "1.00ab"},
        {"79228162514264337593543950335", 2, "792.28ae"},
        // More decimals than a decimal holds: the pattern's zeros still show.
        {"1500", 30, "1.500000000000000000000000000000k"},
        {"0.25", 29, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtendTool::GetFormatCoin(D(c.amount), c.fixNum), c.text) << c.amount;
    // The capital form takes no decimal count and shows one decimal beside a unit: 1234567 / 10^6
    // = 1.234567 becomes 1.2M.
    EXPECT_EQ(ExtendTool::GetFormatCoinDaXie(D("1234567")), "1.2M");
    EXPECT_EQ(ExtendTool::GetFormatCoinDaXie(D("1000")), "1.0K");
    EXPECT_EQ(ExtendTool::GetFormatCoinDaXie(D("320000000000000000000000000")), "3.2AE");
    // The half goes up to 13, where rounding to even would give 12.
    EXPECT_EQ(ExtendTool::GetFormatCoinDaXie(D("12.5")), "13");
    // Padding continues past the digits the value has: three from 0.125, then 27 zeros.
    EXPECT_EQ(D("0.125").ToFixed(30), "0.125000000000000000000000000000");
}

TEST(ExtendToolTest, ReadsShortFormsBack) {
    // The result is the full amount, 1.5 × 10^18, compared exactly as a Decimal.
    EXPECT_EQ(ExtendTool::FormatUnitToNumber("1.5ab"), D("1500000000000000000"));
    EXPECT_EQ(ExtendTool::FormatUnitToNumber("2ae"), D("200000000000000000000000000"));
    EXPECT_EQ(ExtendTool::FormatUnitToNumber("42"), D("42"));
    EXPECT_EQ(ExtendTool::FormatUnitToNumber("1.23m"), D("1230000"));
    EXPECT_EQ(ExtendTool::FormatUnitToNumber("0.5k"), D("500"));
    // 1000 × 10^26 = 10^29 is more than a Decimal holds. The text itself is well formed, so the
    // error differs from the one for malformed text below.
    EXPECT_THROW(ExtendTool::FormatUnitToNumber("1000ae"), OverflowError);
    // A unit must be lower case, stand alone and have a number before it, and a comma doesn't pass
    // as a decimal separator.
    for (const char* bad : {"1.5AB", "k", "", "abc", "1,5k", "1.5kk"})
        EXPECT_THROW(ExtendTool::FormatUnitToNumber(bad), FormatError) << bad;

    struct Unit {
        const char* value;
        const char* unit;
    };
    // The longer unit wins: 3ab must give ab, although b is a unit too. Text without a known unit,
    // such as 7M with its capital, gives an empty string and no error.
    const Unit units[] = {{"12", ""},    {"3ab", "ab"}, {"3b", "b"},   {"1k", "k"},
                          {"2.5t", "t"}, {"7aa", "aa"}, {"7ac", "ac"}, {"7ad", "ad"},
                          {"7ae", "ae"}, {"7M", ""},    {"", ""}};
    for (const Unit& u : units) EXPECT_EQ(ExtendTool::GetUnit(u.value), u.unit) << u.value;

    // The text overload drops the unit without applying it, so 1.5ab gives 1.5 where
    // FormatUnitToNumber gives 1.5 × 10^18.
    EXPECT_FLOAT_EQ(ExtendTool::FormatUnitToFolat(std::string("1.5ab")), 1.5f);
    EXPECT_FLOAT_EQ(ExtendTool::FormatUnitToFolat(std::string("42")), 42.0f);
    EXPECT_THROW(ExtendTool::FormatUnitToFolat(std::string("1.5AB")), FormatError);
    // A number takes one sign at most, with or without a unit, and a sign or a unit with no digits
    // is an error.
    for (const char* bad : {"m", "+-1.5k", "+-1.5", "+", "-+2k"})
        EXPECT_THROW(ExtendTool::FormatUnitToFolat(std::string(bad)), FormatError) << bad;
    // Surrounding white space is ASCII's only, as in the platform's number parsing: a no-break or
    // ideographic space is a format error.
    EXPECT_FLOAT_EQ(ExtendTool::FormatUnitToFolat(std::string("\t 2.5\r\nk")), 2.5f);
    // The last literal is in two pieces because a hex escape takes in every hex digit after it:
    // joined up, the 1 would become part of the escape.
    for (const char* bad : {"\xE3\x80\x80 2.5k", "2.5\xC2\xA0k",
                            "\xC2\xA0"
                            "1"})
        EXPECT_THROW(ExtendTool::FormatUnitToFolat(std::string(bad)), FormatError) << bad;
    // The Decimal overload divides by the unit the amount reaches and returns the quotient alone:
    // 1234567 / 10^6 = 1.234567. Below 1000 the fraction stays, as in 999.5, where GetFormatCoin
    // rounds to a whole number.
    EXPECT_FLOAT_EQ(ExtendTool::FormatUnitToFolat(D("1234567")), 1.234567f);
    EXPECT_FLOAT_EQ(ExtendTool::FormatUnitToFolat(D("999.5")), 999.5f);
    EXPECT_FLOAT_EQ(ExtendTool::FormatUnitToFolat(D("250000000000000000000000000")), 2.5f);

    // Failure is a 0 here, not an exception, so a caller can't tell it from a real zero. The range
    // is 32 bits: 2147483647 is read, and one more gives 0.
    for (auto [text, value] : std::vector<std::pair<const char*, int>>{{"17", 17},
                                                                       {" -3 ", -3},
                                                                       {"+8", 8},
                                                                       {"2147483647", 2147483647},
                                                                       {"2147483648", 0},
                                                                       {"1.5", 0},
                                                                       {"", 0},
                                                                       {"x", 0},
                                                                       {"+-5", 0},
                                                                       {"-+5", 0},
                                                                       {"++5", 0},
                                                                       {"\v12\t", 12},
                                                                       {"\xE3\x80\x80"
                                                                        "12",
                                                                        0},
                                                                       {"12\xC2\xA0", 0}})
        EXPECT_EQ(ExtendTool::FormatUnitToInit(text), value) << text;
}

// Minutes don't carry into hours, so 3600 gives 60:00. Two digits are a minimum, not a limit: 6000
// / 60 = 100 gives 100:00.
TEST(ExtendToolTest, MinutesAndSeconds) {
    for (auto [seconds, text] : std::vector<std::pair<int, const char*>>{
             {125, "02:05"}, {59, "00:59"}, {3600, "60:00"}, {0, "00:00"}, {6000, "100:00"}})
        EXPECT_EQ(ExtendTool::SecondTOMinAndSec(seconds), text) << seconds;
}

// Components are compared as plain numbers, so 0 and 360 degrees count as different; an expected
// angle must be in the range the method returns.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Angles are degrees in the order pitch, yaw, roll, with z forward, x right and y up. Positive
// pitch looks down, so 90 gives (0, -1, 0). A direction can't hold roll, which is why the round
// trips below use a roll of 0.
TEST(ExtendToolTest, AnglesAndDirections) {
    ExpectNear(ExtendTool::AngleToForward({0, 90, 0}), {1, 0, 0}, "yaw 90");
    ExpectNear(ExtendTool::AngleToForward({90, 0, 0}), {0, -1, 0}, "pitch 90");
    ExpectNear(ExtendTool::AngleToForward({0, 0, 45}), {0, 0, 1}, "roll keeps forward");
    ExpectNear(ExtendTool::AngleToForward({0, 180, 0}), {0, 0, -1}, "yaw 180");
    ExpectNear(ExtendTool::ForwardToAngle({1, 0, 0}), {0, 90, 0}, "right");
    // Left comes back as 270, not as the equal turn of -90.
    ExpectNear(ExtendTool::ForwardToAngle({-1, 0, 0}), {0, 270, 0}, "left");
    ExpectNear(ExtendTool::ForwardToAngle({0, 1, 0}), {270, 0, 0}, "up");
    // A zero vector points nowhere; the result must be zeros and not the NaN that dividing by its
    // length would give.
    ExpectNear(ExtendTool::ForwardToAngle({0, 0, 0}), {0, 0, 0}, "zero unchanged");
    // Angles and directions go back and forth.
    for (Vector3 angle : {Vector3(30, 45, 0), Vector3(300, 200, 0), Vector3(10, 350, 0)})
        ExpectNear(ExtendTool::ForwardToAngle(ExtendTool::AngleToForward(angle)), angle, "round trip");
    // The axis is 5 long, so the turn mustn't depend on the axis having unit length.
    ExpectNear(ExtendTool::ForwardRotateAngle({0, 0, 1}, 90, {0, 5, 0}), {1, 0, 0}, "turn about up");
    // Only an angle above 180 loses a full turn: 270 - 360 = -90, while 180 itself stays.
    ExpectNear(ExtendTool::AngleBetween180({270, 90, 180}), {-90, 90, 180}, "between 180");
    ExpectNear(ExtendTool::AngleTo360({-90, 0, 10}), {270, 0, 10}, "to 360");
}

class ExtendToolSceneTest : public test::EngineTest {
protected:
    // The sink goes before the engine is torn down: the vibration test's sink holds a reference to
    // a local log that is gone by now, and a message logged during the teardown would write to it.
    void TearDown() override {
        ExtendTool::ResetActivity();
        DeviceSim::Disable();
        DeviceSim::Reset();
        Debug::SetSink(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(ExtendToolSceneTest, LabelsLayersAndMissingComponents) {
    auto* label = GameObject::Create("txt_Coin")->AddComponent<Text>();
    // The last argument places the extra text: 0 puts it before the amount, 1 after it.
    ExtendTool::FormatCoin(*label, D("1500"), 2, std::string("x"), 0);
    EXPECT_EQ(label->text, "x1.50k");
    ExtendTool::FormatCoin(*label, D("1500"), 2, std::string(" coins"), 1);
    EXPECT_EQ(label->text, "1.50k coins");
    ExtendTool::FormatCoin(*label, D("1500"), 1);
    EXPECT_EQ(label->text, "1.5k");
    // The fraction is cut off, not rounded, and the 2 adds no decimals.
    ExtendTool::FormatDistance(*label, 3.9f, 2);
    EXPECT_EQ(label->text, "3m");
    // Past the 64-bit range the value's own whole digits; a defined text for NaN and the infinities.
    for (auto [distance, shown] :
         std::vector<std::pair<float, const char*>>{{-3.9f, "-3m"},
                                                    {-0.5f, "0m"},
                                                    {1e20f, "100000002004087734272m"},
                                                    {-1e20f, "-100000002004087734272m"},
                                                    {9.3e18f, "9300000300729368576m"},
                                                    {std::numeric_limits<float>::infinity(), "∞m"},
                                                    {-std::numeric_limits<float>::infinity(), "-∞m"},
                                                    {std::numeric_limits<float>::quiet_NaN(), "NaNm"}}) {
        // Cutting goes towards zero, so -0.5 gives 0 without a minus sign. 1e20f shows as
        // 100000002004087734272 because that is the exact value of the nearest float.
        ExtendTool::FormatDistance(*label, distance, 0);
        EXPECT_EQ(label->text, shown) << distance;
    }

    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child");
    auto* grandchild = GameObject::Create("Grandchild");
    child->transform().SetParent(&root->transform(), false);
    grandchild->transform().SetParent(&child->transform(), false);
    // The inactive child, with a grandchild under it, shows that ChangeLayer reaches inactive
    // objects and what lies below them.
    child->SetActive(false);
    ExtendTool::ChangeLayer(root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(grandchild->layer(), 5);

    Text* added = ExtendTool::AddMissingComponent<Text>(root);
    EXPECT_EQ(ExtendTool::AddMissingComponent<Text>(root), added);
    EXPECT_EQ(root->GetComponents<Text>().size(), 1u);
}

TEST_F(ExtendToolSceneTest, VibrationGoesToTheHostActivityWhenThereIsOne) {
    std::vector<std::string> log;
    Debug::SetSink([&](const std::string&, const std::string& message) { log.push_back(message); });
    ExtendTool::DoShake(nullptr, 10, 200, false);  // the desktop: no activity
    ExtendTool::CancelShake(nullptr);
    // Comparing the whole log checks both calls: DoShake logs one line and CancelShake adds none.
    EXPECT_EQ(log, std::vector<std::string>{"Do Shake Class Null"});

    DeviceSim::Enable();
    HostRecorder::Clear();
    // The same null argument now leads to the host, so having found no activity earlier must not
    // stick.
    ExtendTool::DoShake(nullptr, 10, 200, true);
    ExtendTool::CancelShake(nullptr);
    auto vibrate = HostRecorder::CallsOf("DoVibrate");
    ASSERT_EQ(vibrate.size(), 1u);
    EXPECT_EQ(vibrate[0].args.size(), 3u);
    EXPECT_EQ(HostRecorder::CallsOf("CancelVibrate").size(), 1u);
}

}  // namespace
}  // namespace pellora
