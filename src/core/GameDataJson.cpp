/*
 * Converts the save record to JSON and back, strictly in the reading direction. Reading first
 * refuses unknown members, then fetches each expected one through Member and passes it to a
 * checker for its type, which gets a label so that the error can name the faulty value. Nothing is
 * converted leniently: a wrong type, a missing member or a number out of range throws.
 */
#include "core/GameDataJson.h"

#include <limits>
#include <set>
#include <string>

#include "platform/engine/TextEscape.h"

namespace pellora {

namespace {

using Json = nlohmann::ordered_json;

const Json& Member(const Json& json, const char* name) {
    auto it = json.find(name);
    if (it == json.end()) throw GameDataJsonError(std::string("member \"") + name + "\" is missing");
    return *it;
}

bool Bool(const Json& value, const std::string& what) {
    if (!value.is_boolean()) throw GameDataJsonError(what + " must be true or false");
    return value.get<bool>();
}

std::int32_t Int32(const Json& value, const std::string& what) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Parsed non-negative numbers are held as unsigned, so they are compared as such first; a huge
    // one read as signed could turn negative and slip through. 2147483648 fails the first test and
    // is kept out of the second, while 3.0 is a floating-point value and fails both.
    const bool fits = (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::uint64_t{kMax}) ||
                      (value.is_number_integer() && !value.is_number_unsigned() &&
                       value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax);
    if (!fits) throw GameDataJsonError(what + " must be a whole number from -2147483648 to 2147483647");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

template <typename T, typename Element>
std::optional<std::vector<T>> Array(const Json& value, const std::string& name, Element element) {
    // Null gives an absent array, while [] gives a present but empty one, so the two stay
    // distinct.
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) throw GameDataJsonError("\"" + name + "\" must be an array or null");
    std::vector<T> items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The label carries the index, so a bad third score is reported as "bestScoreArr"[2].
        items.push_back(element(value[i], "\"" + name + "\"[" + std::to_string(i) + "]"));
    }
    return items;
}

}  // namespace

Json GameDataToJson(const GameData& data) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // output.
    Json json;
    json["isFirstGame"] = data.GetIsFirstGame();
    json["isMusicOn"] = data.GetIsMusicOn();
    json["bestScoreArr"] = data.GetBestScoreArr() ? Json(*data.GetBestScoreArr()) : Json(nullptr);
    json["selectSkin"] = data.GetSelectSkin();
    json["skinUnlocked"] = data.GetSkinUnlocked() ? Json(*data.GetSkinUnlocked()) : Json(nullptr);
    json["diamondCount"] = data.GetDiamondCount();
    return json;
}

GameData GameDataFromJson(const Json& json) {
    if (!json.is_object()) throw GameDataJsonError("the input must be one JSON object");
    static const std::set<std::string> kNames = {"isFirstGame", "isMusicOn",    "bestScoreArr",
                                                 "selectSkin",  "skinUnlocked", "diamondCount"};
    // This loop refuses extra names and Member refuses absent ones, so together they enforce the
    // exact set.
    for (const auto& [key, value] : json.items()) {
        if (!kNames.contains(key))
            throw GameDataJsonError("unknown member \"" + TextEscape::Controls(key) + "\"");
    }
    GameData data;
    data.SetIsFirstGame(Bool(Member(json, "isFirstGame"), "\"isFirstGame\""));
    data.SetIsMusicOn(Bool(Member(json, "isMusicOn"), "\"isMusicOn\""));
    data.SetBestScoreArr(Array<std::int32_t>(Member(json, "bestScoreArr"), "bestScoreArr", Int32));
    data.SetSelectSkin(Int32(Member(json, "selectSkin"), "\"selectSkin\""));
    data.SetSkinUnlocked(Array<bool>(Member(json, "skinUnlocked"), "skinUnlocked", Bool));
    data.SetDiamondCount(Int32(Member(json, "diamondCount"), "\"diamondCount\""));
    return data;
}

}  // namespace pellora
