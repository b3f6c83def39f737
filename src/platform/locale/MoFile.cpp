#include "platform/locale/MoFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/engine/Errors.h"

namespace pellora {

namespace {

constexpr std::uint32_t kMoFileMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;
constexpr std::uint64_t kHeaderBytes = 28;

class Reader {
public:
    Reader(std::span<const char> bytes, bool swapped) : m_Bytes(bytes), m_Swapped(swapped) {}
    std::uint64_t size() const { return m_Bytes.size(); }
    // The 32-bit word at `offset`, which the caller has checked lies inside the file.
    std::uint64_t Word(std::uint64_t offset) const {
        std::uint32_t v;
        std::memcpy(&v, m_Bytes.data() + offset, 4);
        return m_Swapped ? __builtin_bswap32(v) : v;
    }
    // Entry i of a string table (length, offset): its text and NUL inside the file.
    bool String(std::uint64_t table, std::uint64_t i, std::string_view& out) const {
        const std::uint64_t length = Word(table + i * 8), offset = Word(table + i * 8 + 4);
        if (offset + length >= size() || m_Bytes[offset + length] != '\0') return false;
        out = std::string_view(m_Bytes.data() + offset, length);
        return true;
    }

private:
    std::span<const char> m_Bytes;
    bool m_Swapped;
};

// The deepest the reader's parser would go: brackets, pending conditionals and runs of unary
// operators each take it one level further.
int PluralDepth(std::string_view expression) {
    int brackets = 0, conditionals = 0, unary = 0, deepest = 0;
    for (char c : expression) {
        if (c == ' ' || c == '\t') continue;
        if (c == '!' || c == '-' || c == '~')
            ++unary;
        else
            unary = 0;
        if (c == '(') ++brackets;
        if (c == ')') brackets = std::max(0, brackets - 1);
        if (c == '?') ++conditionals;
        deepest = std::max(deepest, brackets + conditionals + unary);
    }
    return deepest;
}

}  // namespace

std::string MoFile::Check(std::span<const char> bytes) {
    if (bytes.size() < kHeaderBytes) return "it is shorter than a catalog's header";
    if (bytes.size() > kMaxBytes) return "it is over " + std::to_string(kMaxBytes) + " bytes";
    std::uint32_t magic;
    std::memcpy(&magic, bytes.data(), 4);
    if (magic != kMoFileMagic && magic != kSwappedMagic) return "it is not a message catalog";
    const Reader r(bytes, magic == kSwappedMagic);
    if ((r.Word(4) >> 16) > 1) return "it is of an unknown revision";
    const std::uint64_t count = r.Word(8), keys = r.Word(12), values = r.Word(16);
    const std::uint64_t hashSize = r.Word(20), hashTable = r.Word(24);
    if (count == 0) return "it has no entries";
    if (keys + count * 8 > r.size() || values + count * 8 > r.size()) return "its tables run past its end";
    std::string_view text;
    for (std::uint64_t i = 0; i < count; ++i)
        if (!r.String(keys, i, text) || !r.String(values, i, text)) return "its texts run past its end";
    if (hashSize != 0) {
        // The reader steps through the table by 1 + key % (size - 2).
        if (hashSize < 3) return "its hash table is too small";
        if (hashTable + hashSize * 4 > r.size()) return "its hash table runs past its end";
        for (std::uint64_t i = 0; i < hashSize; ++i)
            if (r.Word(hashTable + i * 4) > count) return "its hash table points past its entries";
    }
    // The first entry's translation is the header the reader takes the plural expression from.
    std::string_view header;
    r.String(values, 0, header);
    if (const auto at = header.find("plural="); at != std::string_view::npos) {
        std::string_view expression = header.substr(at + 7);
        expression = expression.substr(0, expression.find_first_of("\r\n;"));
        if (PluralDepth(expression) > kMaxPluralDepth)
            return "its plural expression is nested over " + std::to_string(kMaxPluralDepth) + " levels";
        if (expression.size() > kMaxPluralLength)
            return "its plural expression is over " + std::to_string(kMaxPluralLength) + " characters";
    }
    return {};
}

std::vector<char> MoFile::Read(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) {
        return IOError("cannot read the message catalog " + file.string() + ": " + why);
    };
    // Without blocking: a FIFO in the catalog's place never holds up a start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw fail(std::strerror(errno));
    std::vector<char> bytes;
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "it is not a regular file";
    else if (static_cast<std::uint64_t>(st.st_size) > kMaxBytes)
        why = "it is over " + std::to_string(kMaxBytes) + " bytes";
    if (why.empty()) {
        // One byte more than the cap can hold tells a file that grew while it was read.
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::strerror(errno);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        if (why.empty() && got > kMaxBytes) why = "it is over " + std::to_string(kMaxBytes) + " bytes";
    }
    ::close(fd);
    if (why.empty()) why = Check(bytes);
    if (!why.empty()) throw fail(why);
    return bytes;
}

}  // namespace pellora
