#include "platform/render/SpriteCache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/engine/BaseDirectories.h"
#include "platform/engine/Digest.h"

namespace pellora {

namespace {

constexpr char kMagic[8] = {'P', 'L', 'R', 'S', 'P', 'R', '1', '\n'};
constexpr std::uint32_t kMaxSide = 65536;
// Caps a whole picture at 1 GiB, which the side limit alone does not: 65536 x 65536 x 4 bytes
// would be 16 GiB.
constexpr std::uint64_t kMaxBytes = 1ull << 30;

// Native byte order: the cache never leaves this machine, and an entry of another order fails its
// magic's neighbours (the sizes) long before its checksum.
struct Header {
    char magic[8];
    std::uint32_t rasteriser;  // SDL_image's version: its output may change between versions
    std::uint32_t askedWidth, askedHeight;
    std::uint32_t width, height;
    std::uint32_t format;    // SDL pixel format, 4 bytes a pixel
    std::uint32_t checksum;  // CRC-32 of the pixels, row after row without padding
    char key[64];            // hex SHA-256 of the picture's bytes
};
// 8 + 7 x 4 + 64 = 100: the struct is written and read as raw bytes, so padding would change the
// file format.
static_assert(sizeof(Header) == 100);

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}
std::filesystem::path& ShippedFolder() {
    static std::filesystem::path folder;
    return folder;
}
std::filesystem::path EntryIn(const std::filesystem::path& folder, const std::string& key, int width,
                              int height) {
    return folder / (key + "-" + std::to_string(width) + "x" + std::to_string(height) + ".pixels");
}

std::uint32_t RasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    // Packs the version into one number, so 2.6.3 becomes 2006003.
    return static_cast<std::uint32_t>(v->major) * 1000000u + v->minor * 1000u + v->patch;
}

bool ValidKey(const std::string& key) {
    // Exactly 64 characters, since the key is copied and compared over the whole of Header::key;
    // the empty key of a failed ContentKey stops here.
    if (key.size() != sizeof(Header::key)) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::uint32_t Checksum(const SDL_Surface* pixels) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* row = static_cast<const Bytef*>(pixels->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(pixels->w) * 4;
    // Steps by pitch but sums only width x 4 bytes, so surfaces with different row padding give
    // the same checksum.
    for (int y = 0; y < pixels->h; ++y, row += pixels->pitch) crc = crc32_z(crc, row, rowBytes);
    return static_cast<std::uint32_t>(crc);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // A write may take only part: of 100 bytes, 60 written leaves p 60 further on and 40 to
        // go.
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The entry open on fd, or null when it is not sound. Its size is checked against what its header
// claims before anything is allocated: a short file never costs the pixels it pretends to hold.
SDL_Surface* ReadEntry(int fd, const std::string& key, int width, int height) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    Header h{};
    if (!ReadAll(fd, &h, sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.rasteriser != RasteriserVersion() ||
        h.askedWidth != static_cast<std::uint32_t>(width) ||
        h.askedHeight != static_cast<std::uint32_t>(height) ||
        std::memcmp(h.key, key.data(), sizeof h.key) != 0)
        return nullptr;
    if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide ||
        std::uint64_t{h.width} * h.height * 4 > kMaxBytes || SDL_BYTESPERPIXEL(h.format) != 4 ||
        SDL_ISPIXELFORMAT_INDEXED(h.format))
        return nullptr;
    // Exactly the pixels: a longer file is not the entry it claims to be either.
    if (static_cast<std::uint64_t>(st.st_size) != sizeof h + std::uint64_t{h.width} * h.height * 4)
        return nullptr;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width),
                                                         static_cast<int>(h.height), 32, h.format);
    if (!pixels) return nullptr;
    const std::size_t rowBytes = std::size_t{h.width} * 4;
    auto* row = static_cast<char*>(pixels->pixels);
    bool ok = true;
    for (std::uint32_t y = 0; y < h.height && ok; ++y, row += pixels->pitch) ok = ReadAll(fd, row, rowBytes);
    char more;
    if (ok) ok = ::read(fd, &more, 1) == 0 && Checksum(pixels) == h.checksum;
    if (!ok) {
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    return pixels;
}

// A writer's temporary file: "<entry>.tmp<pid>-<n>".
bool IsTemporaryName(const std::string& name) {
    const std::size_t tmp = name.rfind(".pixels.tmp");
    if (tmp == std::string::npos) return false;
    const std::string tail = name.substr(tmp + std::strlen(".pixels.tmp"));
    const std::size_t dash = tail.find('-');
    auto digits = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

// Temporary files of writers that were killed before their rename: old, and no writer holds their
// lock (a writer locks its file while it writes), so another start's entry is never disturbed.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path file = it->path();
        if (!IsTemporaryName(file.filename().string())) continue;
        struct stat seen {};
        if (::lstat(file.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) continue;
        if (now - seen.st_mtime < SpriteCache::kStaleTemporaryFileSeconds) continue;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_ino == seen.st_ino &&
            held.st_dev == seen.st_dev)
            ::unlink(file.c_str());
        ::close(fd);
    }
}

}  // namespace

void SpriteCache::SetFolder(const std::filesystem::path& folder) {
    Folder() = folder;
}

const std::filesystem::path& SpriteCache::folder() {
    return Folder();
}

void SpriteCache::SetShippedFolder(const std::filesystem::path& folder) {
    ShippedFolder() = folder;
}

std::filesystem::path SpriteCache::ShippedFolderOf(const std::filesystem::path& assets) {
    std::error_code ec;
    if (std::filesystem::is_directory(assets / "sprite-seed", ec)) return assets / "sprite-seed";
#ifdef PELLORA_SPRITE_SEED_DIR
    return PELLORA_SPRITE_SEED_DIR;
#else
    return {};
#endif
}

bool SpriteCache::enabled() {
    return !Folder().empty() || !ShippedFolder().empty();
}

std::filesystem::path SpriteCache::DefaultFolder() {
    return BaseDirectories::Find(BaseDirectories::Kind::Cache, "pellora/sprites").folder;
}

std::filesystem::path SpriteCache::EntryPath(const std::string& key, int width, int height) {
    return EntryIn(Folder(), key, width, height);
}

std::string SpriteCache::ContentKey(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    return Digest::Hex(Digest::Sha256(bytes));
}

SDL_Surface* SpriteCache::Load(const std::string& key, int width, int height) {
    if (!ValidKey(key)) return nullptr;
    for (const std::filesystem::path* folder : {&Folder(), &ShippedFolder()}) {
        if (folder->empty()) continue;
        // Without blocking and regular files only: a FIFO or device in the folder never holds up a start.
        const int fd =
            ::open(EntryIn(*folder, key, width, height).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        SDL_Surface* pixels = ReadEntry(fd, key, width, height);
        ::close(fd);
        if (pixels) return pixels;
    }
    return nullptr;
}

bool SpriteCache::Store(const std::string& key, int width, int height, const SDL_Surface* pixels) {
    if (Folder().empty() || !ValidKey(key) || !pixels || pixels->format->BytesPerPixel != 4 ||
        pixels->w <= 0 || pixels->h <= 0 || SDL_MUSTLOCK(pixels))
        return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.rasteriser = RasteriserVersion();
    h.askedWidth = static_cast<std::uint32_t>(width);
    h.askedHeight = static_cast<std::uint32_t>(height);
    h.width = static_cast<std::uint32_t>(pixels->w);
    h.height = static_cast<std::uint32_t>(pixels->h);
    h.format = pixels->format->format;
    h.checksum = Checksum(pixels);
    std::memcpy(h.key, key.data(), sizeof h.key);

    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    const std::filesystem::path entry = EntryPath(key, width, height);
    // A name of its own per writer: two games starting at once each rename a whole entry.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = entry;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Tells other starts' clean-up that this file is alive.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    bool ok = WriteAll(fd, &h, sizeof h);
    const auto* row = static_cast<const char*>(pixels->pixels);
    for (int y = 0; y < pixels->h && ok; ++y, row += pixels->pitch)
        ok = WriteAll(fd, row, static_cast<std::size_t>(pixels->w) * 4);
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), entry.c_str()) == 0;
    if (!ok) std::filesystem::remove(temporary, ec);
    // Once a run, after an entry went in: leftovers of killed writers go.
    static std::mutex cleaned;
    static std::filesystem::path cleanedFolder;
    if (ok) {
        std::lock_guard lock(cleaned);
        if (cleanedFolder != Folder()) {
            cleanedFolder = Folder();
            RemoveStaleTemporaryFiles(Folder());
        }
    }
    return ok;
}

}  // namespace pellora
