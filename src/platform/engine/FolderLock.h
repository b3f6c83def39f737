#pragma once
// One copy of the program per folder: an advisory lock (flock) on a lock file inside it, held for the
// rest of the process's life. Each copy writes back the progress it loaded, so two copies on one
// data folder would undo each other's saves. The kernel lets the lock go when the process ends,
// however it ends, so a lock file left by a killed copy never blocks the next start.
#include <filesystem>
#include <string>

namespace pellora {

class FolderLock {
public:
    static constexpr const char* kFileName = "pellora.lock";

    enum class Outcome {
        Held,         // this process holds the folder now
        InUse,        // another process holds it
        Unavailable,  // the lock cannot be had at all (a read-only folder, no locks on that file system)
    };
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        std::string problem;  // why, when Unavailable
    };

    // Takes the lock of `folder` (which exists) without waiting, for the rest of the process's life;
    // asking again for the folder already held is Held at once. A lock on another folder is let go.
    static Result Acquire(const std::filesystem::path& folder);

    // The folder held, or empty.
    static const std::filesystem::path& held();
    // Lets the lock go (tests; a process otherwise keeps it until it ends).
    static void Release();
};

}  // namespace pellora
