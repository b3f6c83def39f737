#pragma once
// Runs the real program binary in a shell, for tests of what the command line, the exit status and
// the outputs of a run look like from outside.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pellora::test {

struct ProgramResult {
    int status = -1;  // exit status; -1 when the shell could not run it
    std::string out, err;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `args` and `redirect` are shell text; `folder` holds the captured streams (and is the data folder).
// `program`: another copy of the program (an installed layout, say).
inline ProgramResult RunProgram(const std::filesystem::path& folder, const std::string& args,
                                const std::string& redirect = "", const std::string& env = "",
                                const std::filesystem::path& program = PELLORA_BINARY) {
    auto out = folder / "stdout.txt", err = folder / "stderr.txt";
    // A cache and a log folder of its own, so that runs never read what another test or a player
    // left, nor write into the user's state folder.
    // Under a generous time limit, so that a run that never ends fails its test (status 124).
    std::string cmd = env + " timeout -k 10 120 env XDG_CACHE_HOME=\"" + (folder / "cache").string() +
                      "\" XDG_STATE_HOME=\"" + (folder / "state").string() + "\" \"" + program.string() +
                      "\" --data-dir \"" + folder.string() + "\" " + args + " >\"" + out.string() +
                      "\" 2>\"" + err.string() + "\" " + redirect;
    int raw = std::system(cmd.c_str());
    ProgramResult r;
    if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
}

}  // namespace pellora::test
