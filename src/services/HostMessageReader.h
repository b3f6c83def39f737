#pragma once
// The reading rules for the host's messages: success status, the text and the integer of a member,
// blank texts. A message that cannot be read raises HostMessageError with a short reason that
// never quotes the message (a login message carries the player's token).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Errors.h"
#include "services/SDKDelegates.h"

namespace pellora {

class HostMessageError : public FormatError {
public:
    using FormatError::FormatError;
};

class HostMessageReader {
public:
    // Longer messages are refused unread; the host's real ones are a few hundred bytes.
    static constexpr std::size_t kMaxLength = 64 * 1024;

    // Null, empty, or white space only.
    static bool IsBlank(const std::string& text);
    static nlohmann::json ReadObject(const std::string& text);
    static nlohmann::json ReadArray(const std::string& text);

    // Only the JSON string "0" is success (the number 0 is not).
    static bool IsSuccess(const nlohmann::json& object, const char* member);
    // A string unchanged, a number as its digits; absent or null gives null.
    static NullableString Text(const nlohmann::json& object, const char* member);
    // Absent gives 0.
    static std::int32_t Integer(const nlohmann::json& object, const char* member);
    // A number (fractions round to the nearest, halves to even), a text holding an integer,
    // true 1, false 0, null 0.
    static std::int32_t ToInteger(const nlohmann::json& value);

private:
    static nlohmann::json Parse(const std::string& text);
};

}  // namespace pellora
