/*
 * Turns text received from the host into JSON and reads single members out of it. ReadObject and
 * ReadArray both go through Parse, which applies the length limit and the syntax check, and then
 * test the top-level type. The member readers work on the object that results: IsSuccess answers
 * false for whatever does not match, while Text and Integer throw HostMessageError for a value
 * they cannot convert. No state is kept between calls.
 */
#include "services/HostMessageReader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "tools/WhiteSpace.h"

namespace pellora {

namespace {
std::int32_t Checked(long double v) {
    // The range is tested before the cast because converting an out-of-range floating value to an
    // integer is undefined. The negated form also refuses NaN, for which both comparisons are
    // false.
    if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()))
        throw HostMessageError("number out of range");
    return static_cast<std::int32_t>(v);
}
}  // namespace

bool HostMessageReader::IsBlank(const std::string& text) {
    return WhiteSpace::Trim(text).empty();
}

nlohmann::json HostMessageReader::Parse(const std::string& text) {
    if (text.size() > kMaxLength) throw HostMessageError("message too long");
    // No exceptions: the parser's messages quote the input.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw HostMessageError("not JSON");
    return j;
}

nlohmann::json HostMessageReader::ReadObject(const std::string& text) {
    nlohmann::json j = Parse(text);
    if (!j.is_object()) throw HostMessageError("not a JSON object");
    return j;
}

nlohmann::json HostMessageReader::ReadArray(const std::string& text) {
    nlohmann::json j = Parse(text);
    if (!j.is_array()) throw HostMessageError("not a JSON array");
    return j;
}

bool HostMessageReader::IsSuccess(const nlohmann::json& object, const char* member) {
    auto it = object.find(member);
    // is_string must come before get_ref, which throws the library's own exception on another
    // type.
    return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == "0";
}

NullableString HostMessageReader::Text(const nlohmann::json& object, const char* member) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    throw HostMessageError(std::string("member '") + member + "' is not a text");
}

std::int32_t HostMessageReader::Integer(const nlohmann::json& object, const char* member) {
    auto it = object.find(member);
    if (it == object.end()) return 0;
    try {
        return ToInteger(*it);
    } catch (const HostMessageError& e) {
        throw HostMessageError(std::string("member '") + member + "': " + e.what());
    }
}

std::int32_t HostMessageReader::ToInteger(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return 0;
        case nlohmann::json::value_t::boolean:
            return v.get<bool>() ? 1 : 0;
        case nlohmann::json::value_t::number_integer:
            return Checked(static_cast<long double>(v.get<std::int64_t>()));
        case nlohmann::json::value_t::number_unsigned:
            // Widening before the check keeps large values from wrapping: 4294967295 is refused
            // here, not turned into -1.
            return Checked(static_cast<long double>(v.get<std::uint64_t>()));
        case nlohmann::json::value_t::number_float: {
            double d = v.get<double>();
            if (!std::isfinite(d)) throw HostMessageError("number out of range");
            // Rounding comes before the range check, so 2147483647.4 is accepted as 2147483647.
            // 2.5 gives 2 and 3.5 gives 4.
            return Checked(std::nearbyint(d));  // the default rounding mode: to nearest, halves to even
        }
        case nlohmann::json::value_t::string: {
            const std::string_view s = WhiteSpace::TrimAscii(v.get_ref<const std::string&>());
            size_t b = 0, e = s.size();
            // from_chars accepts no leading plus, so "+5" is read from the 5. "+-5" keeps its plus
            // and fails below.
            if (b + 1 < e && s[b] == '+' && s[b + 1] != '-') ++b;
            std::int64_t n = 0;
            auto [end, ec] = std::from_chars(s.data() + b, s.data() + e, n);
            // On overflow from_chars still moves past the digits, so twenty nines report a range
            // error, but twenty nines followed by "x" report that the text is not an integer.
            if (b == e || (ec != std::errc() && ec != std::errc::result_out_of_range) || end != s.data() + e)
                throw HostMessageError("text is not an integer");
            if (ec == std::errc::result_out_of_range) throw HostMessageError("number out of range");
            return Checked(static_cast<long double>(n));
        }
        default:
            throw HostMessageError("not an integer");
    }
}

}  // namespace pellora
