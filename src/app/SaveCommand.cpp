#include "app/SaveCommand.h"

#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "core/serialization/GameDataFile.h"
#include "platform/engine/Errors.h"

namespace pellora {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: pellora save show FILE | pellora save write FILE (JSON on standard input)";

class InputError : public Exception {
public:
    using Exception::Exception;
};

Json ToJson(const GameData& data) {
    Json json;
    json["isFirstGame"] = data.GetIsFirstGame();
    json["isMusicOn"] = data.GetIsMusicOn();
    json["bestScoreArr"] = data.GetBestScoreArr() ? Json(*data.GetBestScoreArr()) : Json(nullptr);
    json["selectSkin"] = data.GetSelectSkin();
    json["skinUnlocked"] = data.GetSkinUnlocked() ? Json(*data.GetSkinUnlocked()) : Json(nullptr);
    json["diamondCount"] = data.GetDiamondCount();
    return json;
}

const Json& Member(const Json& json, const char* name) {
    auto it = json.find(name);
    if (it == json.end()) throw InputError(std::string("member \"") + name + "\" is missing");
    return *it;
}

bool Bool(const Json& value, const std::string& what) {
    if (!value.is_boolean()) throw InputError(what + " must be true or false");
    return value.get<bool>();
}

std::int32_t Int32(const Json& value, const std::string& what) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const bool fits = (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::uint64_t{kMax}) ||
                      (value.is_number_integer() && !value.is_number_unsigned() &&
                       value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax);
    if (!fits) throw InputError(what + " must be a whole number from -2147483648 to 2147483647");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

template <typename T, typename Element>
std::optional<std::vector<T>> Array(const Json& value, const std::string& name, Element element) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) throw InputError("\"" + name + "\" must be an array or null");
    std::vector<T> items;
    for (std::size_t i = 0; i < value.size(); ++i) {
        items.push_back(element(value[i], "\"" + name + "\"[" + std::to_string(i) + "]"));
    }
    return items;
}

GameData FromJson(const Json& json) {
    if (!json.is_object()) throw InputError("the input must be one JSON object");
    static const std::set<std::string> kNames = {"isFirstGame", "isMusicOn",    "bestScoreArr",
                                                 "selectSkin",  "skinUnlocked", "diamondCount"};
    for (const auto& [key, value] : json.items()) {
        if (!kNames.contains(key)) throw InputError("unknown member \"" + key + "\"");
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

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args) {
    return RunSaveCommand(args, std::cin, std::cout, std::cerr);
}

int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    if (args.size() != 2 || (args[0] != "show" && args[0] != "write")) {
        err << kUsage << '\n';
        return 2;
    }
    const std::filesystem::path file = args[1];
    try {
        if (args[0] == "show") {
            out << ToJson(GameDataFile::Read(file)).dump(2) << '\n';
        } else {
            Json json;
            try {
                json = Json::parse(in);
            } catch (const Json::parse_error& e) {
                throw InputError(std::string("the input is not valid JSON: ") + e.what());
            }
            GameDataFile::Write(file, FromJson(json));
        }
        return 0;
    } catch (const InputError& e) {
        err << "pellora save write: " << e.what() << '\n';
    } catch (const FormatError& e) {
        err << "pellora save " << args[0] << ": " << file.string() << ": " << e.what() << '\n';
    } catch (const std::exception& e) {
        // File errors already name the file.
        err << "pellora save " << args[0] << ": " << e.what() << '\n';
    }
    return 1;
}

}  // namespace pellora
