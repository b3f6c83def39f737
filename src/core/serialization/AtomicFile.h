#pragma once
// Whole-file replacement that never leaves a partial file under the real name: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed over the
// target. A crash at any point leaves either the old file or the new one, never a mix.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "platform/engine/Errors.h"

namespace pellora {

// A file longer than a reader takes: it could be read, it is just not what the reader expects.
class FileTooLargeError : public IOError {
public:
    using IOError::IOError;
};

class AtomicFile {
public:
    // Points inside a replacement, and the moment a read has opened its file, at which a test can make
    // the operation fail (by throwing from the hook).
    enum class Step { TempCreated, HalfWritten, Written, Synced, ReadOpened };

    // A temporary file this old, whose writer no longer holds its lock, was left by a save that never
    // finished. Younger ones may belong to a save that has just begun in another process.
    static constexpr int kStaleTemporaryFileSeconds = 60;
    using FaultHook = std::function<void(Step)>;

    // Throws IOError when the file could not be replaced; the previous file is then left as it was
    // and the temporary file is removed. Each temporary file is locked (flock) while it is written.
    // Once a replacement has succeeded, temporary files of the same name that are stale (unlocked and
    // older than kStaleTemporaryFileSeconds) are removed: another process's save is never disturbed.
    static void Replace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

    // Reads a whole file of at most maxSize bytes. Throws IOError (missing, unreadable, not a regular
    // file: a pipe or a device is refused without waiting for it) or FileTooLargeError.
    static std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path, std::size_t maxSize);

    // For tests only: called at each Step of every replacement. Empty to remove.
    static void SetFaultHook(FaultHook hook);
};

}  // namespace pellora
