#pragma once
// SVG pixels kept between runs. Rasterising the art is most of a start's first frame, and the same
// file rasterised at the same size always gives the same pixels, so a second start reads them back.
// One file per picture and size, named after the SHA-256 of the picture's bytes and the size asked
// for. An entry carries that hash, the rasteriser's version, its size and a checksum of its pixels:
// a damaged, stale or foreign entry is never used (the picture is rasterised again and the entry
// replaced). Entries are written under a temporary name and renamed into place, so a reader never
// sees half of one, and the folder is always safe to delete. A writer locks its temporary file;
// the first entry a run keeps removes the temporary files of writers that were killed
// (unlocked and older than kStaleTemporaryFileSeconds). Only regular files are read, without
// blocking: anything else in an entry's place is no entry.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace pellora {

class SpriteCache {
public:
    static constexpr int kStaleTemporaryFileSeconds = 60;

    // Where entries go; empty (the default) keeps nothing. The program sets it at start-up.
    static void SetFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& folder();
    // pellora/sprites in the XDG cache folder (BaseDirectories: $XDG_CACHE_HOME, else ~/.cache),
    // created; empty when there is none.
    static std::filesystem::path DefaultFolder();

    // A read-only folder of entries made when the game was built: the art a first start shows at
    // the default window size, so that a first start reads its pixels as a second one does. Read
    // when the cache folder has no sound entry; never written. Empty (the default): none.
    static void SetShippedFolder(const std::filesystem::path& folder);
    // Where a build keeps those entries: "sprite-seed" beside the assets when installed, else the
    // build tree's folder (none in a build that makes none).
    static std::filesystem::path ShippedFolderOf(const std::filesystem::path& assets);
    // Whether there is anything to read or keep entries in.
    static bool enabled();

    // The key of a picture's content (hex SHA-256 of its bytes); empty when it cannot be read.
    static std::string ContentKey(const std::filesystem::path& file);
    // The pixels kept for that content rasterised at width x height, as a new surface (the caller
    // frees it), from the cache folder or else the shipped one; null when neither has a sound entry.
    static SDL_Surface* Load(const std::string& key, int width, int height);
    // Keeps the pixels made for that content at width x height. False when they cannot be kept;
    // nothing half-written is left behind.
    static bool Store(const std::string& key, int width, int height, const SDL_Surface* pixels);

    // The entry's file (for tests).
    static std::filesystem::path EntryPath(const std::string& key, int width, int height);
};

}  // namespace pellora
