#pragma once
// Whole-file replacement that never leaves a partial file under the real name: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed over the
// target. A crash at any point leaves either the old file or the new one, never a mix.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace pellora {

class AtomicFile {
public:
    // Points inside a replacement at which a test can make it fail (by throwing from the hook).
    enum class Step { TempCreated, HalfWritten, Written, Synced };
    using FaultHook = std::function<void(Step)>;

    // Throws IOError when the file could not be replaced; the previous file is then left as it was
    // and the temporary file is removed. Once a replacement has succeeded, temporary files of the
    // same name left by earlier replacements that never finished are removed.
    static void Replace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

    // Reads a whole file of at most maxSize bytes. Throws IOError (missing, unreadable, too large).
    static std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path, std::size_t maxSize);

    // For tests only: called at each Step of every replacement. Empty to remove.
    static void SetFaultHook(FaultHook hook);
};

}  // namespace pellora
