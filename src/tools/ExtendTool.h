#pragma once
// A static toolbox: large amounts in a short form with a unit ("1.50k", "2.0AE") and back, direction
// vectors and Euler angles, layers, adding a behaviour only when missing, minutes and seconds, and
// device vibration through the host activity.
//
// Amounts are exact decimals; the short form's decimal point is always ".". Euler angles follow the
// engine's convention: rotate about z, then x, then y, so (0, 90, 0) turns forward (0, 0, 1) into
// (1, 0, 0) and (90, 0, 0) turns it into (0, -1, 0).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/android/AndroidJavaObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "tools/Decimal.h"

namespace pellora {

class Text;
class Behaviour;

class ExtendTool {
public:
    // The short form into a label; ConnectStr, when given, goes in front for forward 0, behind otherwise.
    static void FormatCoin(Text& text, const Decimal& coin, int fixNum,
                           const std::optional<std::string>& ConnectStr = {}, int forward = 0);
    // The amount divided by the largest unit it reaches, with fixNum decimals, and the lower-case unit;
    // below 1000 the amount rounded to a whole number.
    static std::string GetFormatCoin(const Decimal& coin, int fixNum);
    // The same with upper-case units and exactly one decimal.
    static std::string GetFormatCoinDaXie(const Decimal& coin);

    // The lower-case unit a short form ends with, or "".
    static std::string GetUnit(const std::string& value);
    // The full amount of a short form. FormatError when the part before the unit is not a number,
    // OverflowError when the amount is out of the decimal range.
    static Decimal FormatUnitToNumber(const std::string& value);
    // The number in front of the unit (not multiplied); FormatError when it is not a number.
    static float FormatUnitToFolat(const std::string& value);
    // The number that the amount's short form shows.
    static float FormatUnitToFolat(const Decimal& value);
    // The text as a 32-bit integer, or 0 when it is not one.
    static int FormatUnitToInit(const std::string& text);

    // The distance cut towards zero, followed by "m" (beyond the 64-bit range too: 1e20 gives its own
    // digits); NaN gives "NaNm", the infinities "∞m" and "-∞m". fixNum has no effect.
    static void FormatDistance(Text& text, float distance, int fixNum);
    // "mm:ss" of whole seconds: 125 gives "02:05".
    static std::string SecondTOMinAndSec(int second);

    static Vector3 AngleToForward(Vector3 Angle);
    // The Euler angles (each 0 to 360) that look along Forward with the world's up as up; a zero
    // vector comes back unchanged.
    static Vector3 ForwardToAngle(Vector3 Forward);
    static Vector3 AngleBetween180(Vector3 vAngle);
    static Vector3 AngleTo360(Vector3 vAngle);
    static Vector3 ForwardRotateAngle(Vector3 vCurDir, float dgree, Vector3 Axis);

    // The object and every descendant, inactive ones included.
    static void ChangeLayer(GameObject* obj, int Layer);
    template <typename T>
    static T* AddMissingComponent(GameObject* obj) {
        if (!obj) throw NullReferenceError();
        if (T* existing = obj->GetComponent<T>()) return existing;
        return obj->AddComponent<T>();
    }

    // Vibration through the host activity's "DoVibrate" (delay, duration, repeat) and "CancelVibrate".
    // Without an activity (the desktop) DoShake logs "Do Shake Class Null" and does nothing.
    static void DoShake(GameObject* obj, std::int64_t waitTime, std::int64_t doTime, bool isCircle);
    static void CancelShake(GameObject* obj);
    static void CheckToResetScreenSolution(Behaviour* be) {}

    // Forgets the activity fetched by the first vibration request (tests).
    static void ResetActivity();

private:
    static inline AndroidJavaObject m_class;
};

}  // namespace pellora
