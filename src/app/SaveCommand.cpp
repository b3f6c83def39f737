#include "app/SaveCommand.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "core/GameDataJson.h"
#include "core/GameDataRules.h"
#include "core/ManagerVars.h"
#include "core/serialization/GameDataFile.h"
#include "platform/engine/AssetsLocation.h"
#include "platform/engine/Errors.h"
#include "platform/engine/TextEscape.h"

namespace pellora {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: pellora save show FILE | pellora save write FILE (JSON on standard input)";

// A save's JSON is about as large as its record (at most GameDataFile::kMaxSize); four times that
// leaves room for any indentation.
constexpr std::size_t kMaxSaveJson = 4 * GameDataFile::kMaxSize;

class InputError : public Exception {
public:
    using Exception::Exception;
};

// Messages quote paths and keys from the command line and the input: one line, no control characters.
void Error(std::ostream& err, const std::string& message) {
    err << TextEscape::Controls(message) << '\n';
}

// A record the game would have to mend before it could play with it is not written: the message names
// each such member and its range, with the skin count taken from the configuration asset.
void RefuseUnusable(const GameData& data) {
    std::size_t skins = 0;
    try {
        skins = ManagerVars::SkinCountIn(AssetsLocation::Folder());
    } catch (const FormatError& e) {
        throw IOError(e.what());  // names the asset, not the save file
    }
    GameData mended = data;
    const auto problems = GameDataRules::Mend(mended, skins);
    if (problems.empty()) return;
    std::string message;
    for (const auto& problem : problems) message += (message.empty() ? "" : "; ") + problem.problem;
    throw InputError(message);
}

// Standard input, refused once it passes kMaxSaveJson bytes.
std::string ReadInput(std::istream& in) {
    std::string text;
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxSaveJson)
            throw InputError("the input is larger than " + std::to_string(kMaxSaveJson) +
                             " bytes; a save's JSON is far smaller");
    }
    return text;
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
            out << GameDataToJson(GameDataFile::Read(file)).dump(2) << '\n';
        } else {
            // Measured before parsing: the parser's tree takes many times the size of its text.
            const std::string text = ReadInput(in);
            Json json;
            try {
                json = Json::parse(text);
            } catch (const Json::parse_error& e) {
                throw InputError(std::string("the input is not valid JSON: ") + e.what());
            }
            const GameData data = GameDataFromJson(json);
            RefuseUnusable(data);
            GameDataFile::Write(file, data);
        }
        return 0;
    } catch (const InputError& e) {
        Error(err, "pellora save write: " + std::string(e.what()));
    } catch (const GameDataJsonError& e) {
        Error(err, "pellora save write: " + std::string(e.what()));
    } catch (const FormatError& e) {
        Error(err, "pellora save " + args[0] + ": " + file.string() + ": " + e.what());
    } catch (const std::exception& e) {
        // File errors already name the file.
        Error(err, "pellora save " + args[0] + ": " + e.what());
    }
    return 1;
}

}  // namespace pellora
