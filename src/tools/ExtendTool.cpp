/*
 * Shortens large amounts to a number with a unit suffix and reads such text back, converts between
 * direction vectors and angles in degrees, sets layers over an object tree and drives vibration
 * through the Android activity. Amounts go through one table, kUnits: UnitOf picks a row by size
 * and UnitSuffix by the ending of a text, so writing and reading share the same exponents.
 * Directions are turned by going to pitch and yaw and back. The activity in m_class outlives a
 * call: DoShake fills it, CancelShake uses it and ResetActivity drops it.
 */
#include "tools/ExtendTool.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/android/PlayerClass.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"
#include "platform/widgets/Text.h"
#include "tools/UtilTools.h"
#include "tools/WhiteSpace.h"

namespace pellora {

namespace {
struct Unit {
    const char* lower;
    const char* upper;
    int exponent;
};
// Tested from the largest down; the largest is 10^26, not 10^27.
constexpr Unit kUnits[] = {{"ae", "AE", 26}, {"ad", "AD", 24}, {"ac", "AC", 21},
                           {"ab", "AB", 18}, {"aa", "AA", 15}, {"t", "T", 12},
                           {"b", "B", 9},    {"m", "M", 6},    {"k", "K", 3}};

// Null below 1000, and so for zero and negative amounts, which then print without a unit.
const Unit* UnitOf(const Decimal& amount) {
    for (const Unit& u : kUnits)
        if (amount >= Decimal::Pow10(u.exponent)) return &u;
    return nullptr;
}

// 1500 with fixNum 1 picks exponent 3, becomes 1.5 and prints "1.5k". Without a unit fixNum has no
// effect: the amount prints with no decimals.
std::string ShortForm(const Decimal& coin, int fixNum, bool upper) {
    int decimals = std::max(fixNum, 0);
    if (const Unit* u = UnitOf(coin))
        return coin.DivPow10(u->exponent).ToFixed(decimals) + (upper ? u->upper : u->lower);
    return coin.ToFixed(0);
}

// The recognised unit, the largest first, so a value ending in "ab" counts as "ab" and not as "b".
const Unit* UnitSuffix(const std::string& value) {
    // Only the lower-case spelling matches, so the upper-case text of GetFormatCoinDaXie is not
    // recognised here.
    for (const Unit& u : kUnits)
        if (value.ends_with(u.lower)) return &u;
    return nullptr;
}

// u must be null or come from UnitSuffix(value); otherwise the subtraction could wrap or cut
// digits.
std::string WithoutUnit(const std::string& value, const Unit* u) {
    return u ? value.substr(0, value.size() - std::char_traits<char>::length(u->lower)) : value;
}

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kDegreesPerRadian = 180.0f / 3.14159265358979323846f;

// A vector of length 1e-5 or less gives zero instead of a division by almost nothing.
Vector3 Normalized(Vector3 v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return m > 1e-5f ? v * (1.0f / m) : Vector3(0, 0, 0);
}

// fmod keeps the sign of a, so -90 stays -90 and becomes 270. A tiny negative remainder plus 360
// can round to exactly 360, which the last test brings back to 0.
float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

void ExtendTool::FormatCoin(Text& text, const Decimal& coin, int fixNum,
                            const std::optional<std::string>& ConnectStr, int forward) {
    std::string s = GetFormatCoin(coin, fixNum);
    if (ConnectStr) s = forward == 0 ? *ConnectStr + s : s + *ConnectStr;
    text.SetText(s);
}

std::string ExtendTool::GetFormatCoin(const Decimal& coin, int fixNum) {
    return ShortForm(coin, fixNum, false);
}

std::string ExtendTool::GetFormatCoinDaXie(const Decimal& coin) {
    return ShortForm(coin, 1, true);
}

std::string ExtendTool::GetUnit(const std::string& value) {
    const Unit* u = UnitSuffix(value);
    return u ? u->lower : "";
}

// "1.5k" is split into 1.5 and exponent 3, giving 1500.
Decimal ExtendTool::FormatUnitToNumber(const std::string& value) {
    const Unit* u = UnitSuffix(value);
    Decimal number = Decimal::Parse(WithoutUnit(value, u));
    return u ? number.MulPow10(u->exponent) : number;
}

// The unit is dropped, not applied: "1.5k" gives 1.5, as the Decimal overload does for 1500.
float ExtendTool::FormatUnitToFolat(const std::string& value) {
    std::string number = std::string(WhiteSpace::TrimAscii(WithoutUnit(value, UnitSuffix(value))));
    const char* first = number.data();
    const char* last = number.data() + number.size();
    // One sign at most: from_chars reads the '-' of "+-1.5" after the '+' has been skipped.
    if (first != last && *first == '+' && ++first != last && *first == '-')
        throw FormatError("The input string '" + value + "' was not in a correct format.");
    float out = 0;
    auto [end, ec] = std::from_chars(first, last, out);
    if (number.empty() || ec == std::errc::invalid_argument || end != last || std::isnan(out) ||
        (first != last && (*first == 'i' || *first == 'I' || *first == 'n' || *first == 'N')))
        throw FormatError("The input string '" + value + "' was not in a correct format.");
    if (ec == std::errc::result_out_of_range) out = std::signbit(out) ? -INFINITY : INFINITY;
    return out;
}

float ExtendTool::FormatUnitToFolat(const Decimal& value) {
    if (const Unit* u = UnitOf(value)) return value.DivPow10(u->exponent).ToFloat();
    return value.ToFloat();
}

int ExtendTool::FormatUnitToInit(const std::string& text) {
    std::string s = std::string(WhiteSpace::TrimAscii(text));
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // The increment inside the condition also steps past a single '+', which from_chars does not
    // accept.
    if (first != last && *first == '+' && ++first != last && *first == '-') return 0;  // "+-5": two signs
    int out = 0;
    auto [end, ec] = std::from_chars(first, last, out);
    // Bad input gives 0 rather than an error: empty text, trailing characters as in "12k", and
    // values outside int. A caller cannot tell these from a real "0".
    if (s.empty() || ec != std::errc() || end != last) return 0;
    return out;
}

void ExtendTool::FormatDistance(Text& text, float distance, int fixNum) {
    // Whole metres cut towards zero, in double so a float beyond the 64-bit range prints its value;
    // adding 0.0 turns the -0 of a small negative distance into 0.
    if (std::isnan(distance)) return text.SetText("NaNm");
    if (std::isinf(distance)) return text.SetText(distance > 0 ? "∞m" : "-∞m");
    text.SetText(fmt::format("{:.0f}m", std::trunc(static_cast<double>(distance)) + 0.0));
}

std::string ExtendTool::SecondTOMinAndSec(int second) {
    return UtilTools::ToSecond(second);
}

Vector3 ExtendTool::AngleToForward(Vector3 Angle) {
    // Forward (0, 0, 1) turned about z (no change), then x, then y.
    float x = Angle.x * kDegToRad, y = Angle.y * kDegToRad;
    // Positive pitch points down, hence the minus on y. Angles (0, 90, 0) give about (1, 0, 0).
    Vector3 v(std::cos(x) * std::sin(y), -std::sin(x), std::cos(x) * std::cos(y));
    return Normalized(v);
}

Vector3 ExtendTool::ForwardToAngle(Vector3 Forward) {
    Vector3 d = Forward;
    // The limit is the square of the 1e-5 in Normalized, so the vector below cannot become zero.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return Forward;  // equal to zero, approximately
    d = Normalized(d);
    // Yaw runs from +z towards +x, so (1, 0, 0) gives 90. Straight up, (0, 1, 0), has pitch -90,
    // returned as 270.
    float yaw = std::atan2(d.x, d.z) * kDegreesPerRadian;
    float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegreesPerRadian;
    return {Wrap360(pitch), Wrap360(yaw), 0};
}

// Takes off one turn at most, so it expects angles from 0 to 360: 270 becomes -90, 180 stays.
Vector3 ExtendTool::AngleBetween180(Vector3 v) {
    auto f = [](float a) { return a > 180 ? a - 360 : a; };
    return {f(v.x), f(v.y), f(v.z)};
}

// Adds one turn at most: -90 becomes 270, but -400 becomes -40. Wrap360 handles any number of
// turns.
Vector3 ExtendTool::AngleTo360(Vector3 v) {
    auto f = [](float a) { return a < 0 ? a + 360 : a; };
    return {f(v.x), f(v.y), f(v.z)};
}

// Adds to the pitch and yaw angles rather than rotating about Axis in space. Normalizing makes
// dgree the size of the step whatever the length of Axis; its z part is lost, since AngleToForward
// ignores roll.
Vector3 ExtendTool::ForwardRotateAngle(Vector3 vCurDir, float dgree, Vector3 Axis) {
    return AngleToForward(ForwardToAngle(vCurDir) + Normalized(Axis) * dgree);
}

void ExtendTool::ChangeLayer(GameObject* obj, int Layer) {
    if (!obj) throw NullReferenceError();
    obj->SetLayer(Layer);
    // Recurses through the whole subtree, each parent before its children.
    for (Transform* child : obj->transform().children()) ChangeLayer(&child->gameObject(), Layer);
}

void ExtendTool::DoShake(GameObject* obj, std::int64_t waitTime, std::int64_t doTime, bool isCircle) {
    // Looked up on first use and kept. While the lookup gives null nothing is stored for good, so
    // the next call tries again.
    if (m_class.IsNull())
        m_class = AndroidJavaClass(PlayerClass::kName).GetStatic<AndroidJavaObject>("currentActivity");
    if (m_class.IsNull()) {
        Debug::Log("Do Shake Class Null");
        return;
    }
    m_class.Call("DoVibrate", waitTime, doTime, isCircle);
}

void ExtendTool::CancelShake(GameObject* obj) {
    // Does not look the activity up itself, so it does nothing until DoShake has found one.
    if (!m_class.IsNull()) m_class.Call("CancelVibrate");
}

// Makes the next DoShake fetch the current activity again instead of calling the one held before.
void ExtendTool::ResetActivity() {
    m_class = AndroidJavaObject();
}

}  // namespace pellora
