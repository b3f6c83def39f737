/*
 * Finds a writable per-user folder by trying the environment variable first and HOME second.
 * Unusable judges both by really creating the subfolder, so a folder that Find returns already
 * exists, and a rejected candidate may keep part of the path. Reasons travel as text, where empty
 * means success; Find joins them into a warning or into the problem it returns.
 */
#include "platform/engine/BaseDirectories.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/engine/Debug.h"
#include "platform/engine/TextEscape.h"

namespace pellora {

namespace {

// Outside text in a message: escaped, and cut short when it is far longer than any real folder name.
std::string Shown(const std::string& text) {
    constexpr std::size_t kShown = 200;
    // The limit applies before escaping: a text of 250 shows its first 200, then the full length.
    if (text.size() <= kShown) return "'" + TextEscape::Controls(text) + "'";
    return "'" + TextEscape::Controls(text.substr(0, kShown)) + "...' (" + std::to_string(text.size()) +
           " characters)";
}

// Why `below` cannot be made in `base` and used, or empty once it is a writable folder.
std::string Unusable(const std::string& base, const std::filesystem::path& below) {
    if (!std::filesystem::path(base).is_absolute()) return "is not an absolute path";
    const std::filesystem::path folder = std::filesystem::path(base) / below;
    const std::string where = " " + Shown(below.string()) + " in it";
    std::error_code ec;
    // An existing folder is no error here, so a second run passes as the first did.
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot be used: cannot create" + where + ": " + ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return "cannot be used:" + where + " is not a folder";
    // A folder that already existed may be read-only; making files in it takes both write and
    // search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot be used: cannot write in" + where + ": " + std::strerror(errno);
    return {};
}

const char* HomeDefault(BaseDirectories::Kind kind) {
    switch (kind) {
        case BaseDirectories::Kind::Data:
            return ".local/share";
        case BaseDirectories::Kind::State:
            return ".local/state";
        case BaseDirectories::Kind::Cache:
            return ".cache";
    }
    return "";
}

}  // namespace

const char* BaseDirectories::Variable(Kind kind) {
    switch (kind) {
        case Kind::Data:
            return "XDG_DATA_HOME";
        case Kind::State:
            return "XDG_STATE_HOME";
        case Kind::Cache:
            return "XDG_CACHE_HOME";
    }
    return "";
}

BaseDirectories::Found BaseDirectories::Find(Kind kind, const std::filesystem::path& sub) {
    const char* name = Variable(kind);
    std::string passedOver;  // why the variable was not taken
    if (const char* xdg = std::getenv(name); xdg && *xdg) {
        const std::string why = Unusable(xdg, sub);
        if (why.empty()) return {std::filesystem::path(xdg) / sub, {}};
        // Reads, for example, "XDG_DATA_HOME 'data' is not an absolute path".
        passedOver = std::string(name) + " " + Shown(xdg) + " " + why;
    }
    const char* home = std::getenv("HOME");
    std::string homeProblem;
    if (!home)
        homeProblem = "HOME is not set";
    else if (!*home)
        homeProblem = "HOME is empty";
    else if (std::string why = Unusable(home, std::filesystem::path(HomeDefault(kind)) / sub); !why.empty())
        homeProblem = "HOME " + Shown(home) + " " + why;
    if (homeProblem.empty()) {
        const std::filesystem::path folder = std::filesystem::path(home) / HomeDefault(kind) / sub;
        // The warning waits until HOME has proved usable, as it names the folder taken instead;
        // when both fail, the reason goes to the caller in `problem` and nothing is logged here.
        if (!passedOver.empty()) Debug::LogWarning(passedOver + "; using " + folder.string() + " instead");
        return {folder, {}};
    }
    if (passedOver.empty()) passedOver = std::string(name) + " is not set";
    return {{}, passedOver + ", and " + homeProblem};
}

}  // namespace pellora
