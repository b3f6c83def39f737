#pragma once
// Small stateless helpers: blank-text test, MD5 in hexadecimal, Unix timestamp, date and duration
// texts, a one-character picker and clearing arrays of handles.
#include <chrono>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"

namespace pellora {

class Canvas;

namespace detail {
template <typename H>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<Handle<T>> : std::true_type {};
}  // namespace detail

class UtilTools {
public:
    // A wall-clock date and time as its calendar fields, with no time zone attached (microseconds keep
    // years 1 to 9999 in range).
    using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

    // True when value is null, or empty once surrounding white space (Unicode's, as in WhiteSpace.h)
    // is removed.
    static bool IsNullOrEmpty(const char* value);
    static bool IsNullOrEmpty(std::string_view value);

    // The MD5 digest (RFC 1321) of the UTF-8 bytes of value as 32 uppercase hex digits; nothing for
    // null or blank text.
    static std::optional<std::string> Md5(const char* value);
    static std::optional<std::string> Md5(std::string_view value);

    // Swaps the case of ASCII letters, keeps digits and drops everything else; nothing when no
    // character is kept (or value is null). Turns an uppercase digest into the lowercase one.
    static std::optional<std::string> Md5ToLower(const char* value);
    static std::optional<std::string> Md5ToLower(std::string_view value);

    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t GetTimestamp();

    // "yyyy-MM-dd" of a wall-clock date-time, or of a moment in the local time zone.
    static std::string ToTimeYYYYMMDD(LocalDateTime time);
    static std::string ToTimeYYYYMMDD(std::chrono::system_clock::time_point time);

    // The general date and time text of the current locale (short date, then time).
    static std::string ToTime(LocalDateTime time);
    static std::string ToTime(std::chrono::system_clock::time_point time);

    // value cut (not rounded) to two decimals, as the shortest float text: 1.239 -> "1.23", -0.001 ->
    // "0". Values too large to have a fraction (from 2^23) come back as they are.
    static std::string BaoliuLiangWei(float value);

    // Seconds as "mm:ss" with at least two digits each: 75 -> "01:15", 3600 -> "60:00".
    static std::string ToSecond(int value);

    // Seconds as mm'ss"fff: 61.25 -> 01'01"250. A value beyond the 32-bit range raises OverflowError.
    static std::string ToMinSecMS(float value);

    // The character (UTF-8 code point) at index, or "ERROR" when there is none (or str is null).
    static std::string GetIndex(const char* str, int index);
    static std::string GetIndex(std::string_view str, int index);

    // The camera's screen point of a world position: x, y in pixels, z the depth in front of the
    // camera. The canvas is not needed for that and may be null; an empty camera raises
    // NullReferenceError.
    static Vector3 WordToCanvasPos(const Handle<Camera>& camera, const Canvas* canvas, Vector3 worldPos);

    // Empties every handle; the array keeps its length.
    template <std::ranges::range R>
    requires detail::IsHandle<std::ranges::range_value_t<R>>::value static void SetNull(R&& items) {
        for (auto& item : items) item.Reset();
    }
};

}  // namespace pellora
