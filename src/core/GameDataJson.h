#pragma once
// The save record as JSON: the six members under their file names, in file order; absent arrays are
// null. "pellora save show/write" and the gameplay report speak this form.
#include <nlohmann/json.hpp>

#include "core/GameData.h"
#include "platform/engine/Errors.h"

namespace pellora {

// JSON that does not describe a save record; the message names the member at fault.
class GameDataJsonError : public Exception {
public:
    using Exception::Exception;
};

nlohmann::ordered_json GameDataToJson(const GameData& data);

// Takes exactly the six members (no others); integers must fit 32 bits. Throws GameDataJsonError.
GameData GameDataFromJson(const nlohmann::ordered_json& json);

}  // namespace pellora
