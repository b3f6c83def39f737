#pragma once
// A compiled gettext catalog (.mo) checked before the catalog reader sees it. The reader trusts the
// file: offsets past its end, strings without their terminating NUL, a hash table pointing outside
// its table or a plural expression nested thousands deep crash it, and it reads a file of any size
// whole. So a catalog is read here (regular files only, without blocking, up to kMaxBytes) and
// every offset, length and the plural expression are checked against the bytes first.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pellora {

class MoFile {
public:
    // Our catalogs are a few KiB; gettext's largest real ones are well under this.
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
    // Real Plural-Forms are under 200 characters and nest two or three levels.
    static constexpr std::size_t kMaxPluralLength = 512;
    static constexpr int kMaxPluralDepth = 32;

    // The file's bytes, checked. Throws IOError naming the file and what is wrong with it.
    static std::vector<char> Read(const std::filesystem::path& file);
    // Empty when the bytes are a sound catalog; otherwise what is wrong ("its texts run past its end").
    static std::string Check(std::span<const char> bytes);
};

}  // namespace pellora
