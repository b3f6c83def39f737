#pragma once
// The per-user folders of the XDG base-directory rules, chosen the same way for data, state (logs)
// and cache: the variable ($XDG_DATA_HOME, $XDG_STATE_HOME, $XDG_CACHE_HOME) when it names a usable
// folder, else the default below $HOME (~/.local/share, ~/.local/state, ~/.cache).
#include <filesystem>
#include <string>

namespace pellora {

class BaseDirectories {
public:
    enum class Kind { Data, State, Cache };

    struct Found {
        // base / sub, created and writable; empty when no base folder could be used.
        std::filesystem::path folder;
        // With no folder: why neither the variable nor $HOME could be used (one sentence).
        std::string problem;
    };

    // An empty variable counts as unset. A relative one, or one below which `sub` cannot be created
    // or written, is passed over with one warning that says why and where the folder is instead.
    // $HOME, the last resort, must be an absolute path below which `sub` can be made as well.
    static Found Find(Kind kind, const std::filesystem::path& sub);

    // The variable's name, for messages: "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME".
    static const char* Variable(Kind kind);
};

}  // namespace pellora
