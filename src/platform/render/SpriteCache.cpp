/*
 * Keeps rasterised pictures on disk as a fixed header followed by tightly packed rows of 4-byte
 * pixels. A caller hashes the picture with ContentKey, tries Load with that key and the size
 * wanted, and on null makes the pixels itself and hands them to Store. Load and Store both get the
 * file's path from EntryPath, under the one folder set by SetFolder, and do nothing while that
 * folder is empty. Load accepts an entry only when its header matches the request and its pixels
 * match the checksum.
 */
#include "platform/render/SpriteCache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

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

}  // namespace

void SpriteCache::SetFolder(const std::filesystem::path& folder) {
    Folder() = folder;
}

const std::filesystem::path& SpriteCache::folder() {
    return Folder();
}

std::filesystem::path SpriteCache::DefaultFolder() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::filesystem::path(home) / ".cache";
    else
        return {};
    return base / "pellora" / "sprites";
}

std::filesystem::path SpriteCache::EntryPath(const std::string& key, int width, int height) {
    return Folder() / (key + "-" + std::to_string(width) + "x" + std::to_string(height) + ".pixels");
}

std::string SpriteCache::ContentKey(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string key;
    for (unsigned int i = 0; i < length; ++i) {
        key += kHex[digest[i] >> 4];
        key += kHex[digest[i] & 15];
    }
    return key;
}

SDL_Surface* SpriteCache::Load(const std::string& key, int width, int height) {
    if (Folder().empty() || !ValidKey(key)) return nullptr;
    std::ifstream in(EntryPath(key, width, height), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    // The size compared is the one asked for, not the surface's own: a picture that keeps its
    // proportions may come out smaller than asked.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.rasteriser != RasteriserVersion() ||
        h.askedWidth != static_cast<std::uint32_t>(width) ||
        h.askedHeight != static_cast<std::uint32_t>(height) ||
        std::memcmp(h.key, key.data(), sizeof h.key) != 0)
        return nullptr;
    // Checked before allocating, as the checksum covers only the pixels and not these sizes. The
    // 64-bit first factor keeps the product from wrapping: 65536 x 65536 is 0 in 32 bits.
    if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide ||
        std::uint64_t{h.width} * h.height * 4 > kMaxBytes || SDL_BYTESPERPIXEL(h.format) != 4 ||
        SDL_ISPIXELFORMAT_INDEXED(h.format))
        return nullptr;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width),
                                                         static_cast<int>(h.height), 32, h.format);
    if (!pixels) return nullptr;
    const std::size_t rowBytes = std::size_t{h.width} * 4;
    auto* row = static_cast<char*>(pixels->pixels);
    bool ok = true;
    for (std::uint32_t y = 0; y < h.height && ok; ++y, row += pixels->pitch)
        ok = static_cast<bool>(in.read(row, static_cast<std::streamsize>(rowBytes)));
    // Exactly the pixels: a longer file is not the entry it claims to be either.
    if (ok) ok = in.peek() == std::char_traits<char>::eof() && Checksum(pixels) == h.checksum;
    if (!ok) {
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    return pixels;
}

bool SpriteCache::Store(const std::string& key, int width, int height, const SDL_Surface* pixels) {
    // Surfaces that need locking are refused because the rows are read directly, without a lock.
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
    // The error is not examined here: without the folder, the open below fails and Store returns
    // false.
    std::filesystem::create_directories(Folder(), ec);
    const std::filesystem::path entry = EntryPath(key, width, height);
    // A name of its own per writer: two games starting at once each rename a whole entry.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = entry;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL makes the open fail rather than write into a file already under that name.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, &h, sizeof h);
    const auto* row = static_cast<const char*>(pixels->pixels);
    for (int y = 0; y < pixels->h && ok; ++y, row += pixels->pitch)
        ok = WriteAll(fd, row, static_cast<std::size_t>(pixels->w) * 4);
    // close comes first in the expression so that the descriptor is released even after a failed
    // write; its own error also counts as a failure.
    ok = ::close(fd) == 0 && ok;
    // The rename replaces an entry already at that path, such as one Load turned down.
    if (ok) ok = std::rename(temporary.c_str(), entry.c_str()) == 0;
    if (!ok) std::filesystem::remove(temporary, ec);
    return ok;
}

}  // namespace pellora
