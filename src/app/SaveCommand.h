#pragma once
// "pellora save show FILE" prints a save file as JSON; "pellora save write FILE" writes one from JSON
// on standard input, exactly as the game saves. The arguments are those after "save".
#include <iosfwd>
#include <string>
#include <vector>

namespace pellora {

int RunSaveCommand(const std::vector<std::string>& args);
int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace pellora
