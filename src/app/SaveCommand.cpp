#include "app/SaveCommand.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "core/GameDataJson.h"
#include "core/serialization/GameDataFile.h"
#include "platform/engine/Errors.h"
#include "platform/engine/TextEscape.h"

namespace pellora {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: pellora save show FILE | pellora save write FILE (JSON on standard input)";

class InputError : public Exception {
public:
    using Exception::Exception;
};

// Messages quote paths and keys from the command line and the input: one line, no control characters.
void Error(std::ostream& err, const std::string& message) {
    err << TextEscape::Controls(message) << '\n';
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
            Json json;
            try {
                json = Json::parse(in);
            } catch (const Json::parse_error& e) {
                throw InputError(std::string("the input is not valid JSON: ") + e.what());
            }
            GameDataFile::Write(file, GameDataFromJson(json));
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
