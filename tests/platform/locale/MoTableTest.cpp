// The catalog reader: the built catalogs read as their .po files say (every entry), and malformed
// files refused instead of read past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Errors.h"
#include "platform/locale/Catalog.h"
#include "platform/locale/MoTable.h"

namespace pellora::test {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A catalog of one entry, in either byte order.
std::string OneEntry(const std::string& source, const std::string& translation, bool bigEndian) {
    std::string out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (bigEndian ? (3 - i) * 8 : i * 8)) & 0xFF);
    };
    const std::uint32_t strings = 28 + 16;
    word(0x950412de), word(0), word(1), word(28), word(36), word(0), word(0);
    word(static_cast<std::uint32_t>(source.size())), word(strings);
    word(static_cast<std::uint32_t>(translation.size())),
        word(strings + static_cast<std::uint32_t>(source.size()) + 1);
    out += source + '\0' + translation + '\0';
    return out;
}

TEST(MoTable, ReadsEveryEntryOfTheBuiltCatalogsAsThePoFilesSayIt) {
    for (const char* language : {"en", "zh", "zh-Hant"}) {
        const auto file = Catalog::File(PELLORA_LOCALE_DIR, language);
        const MoTable mo = MoTable::Parse(ReadAll(file));
        ASSERT_GT(mo.size(), 10u) << file;
        Catalog::Load(PELLORA_LOCALE_DIR, language);
        // Every entry of the .po the catalog is compiled from (those without escapes, which are
        // msgfmt's business), read back through the table and through the catalog.
        std::ifstream po(std::filesystem::path(PELLORA_SOURCE_DIR) / "po" / (std::string(language) + ".po"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(po, line);) lines.push_back(line);
        auto quoted = [](const std::string& line, std::size_t from) { return line.substr(from, line.size() - from - 1); };
        int checked = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].rfind("msgid \"", 0) != 0 || lines[i] == "msgid \"\"") continue;
            const std::string source = quoted(lines[i], 7);
            if (lines[i + 1].rfind("msgstr \"", 0) != 0) continue;  // plural entries: none today
            std::string translation = quoted(lines[i + 1], 8);
            for (std::size_t k = i + 2; k < lines.size() && lines[k].rfind("\"", 0) == 0; ++k)
                translation += quoted(lines[k], 1);
            if (source.find('\\') != std::string::npos || translation.find('\\') != std::string::npos) continue;
            const std::string* mine = mo.Find(source);
            if (translation.empty()) {
                EXPECT_EQ(mine, nullptr) << source;
                EXPECT_FALSE(Catalog::Has(source)) << source;
                continue;
            }
            ASSERT_NE(mine, nullptr) << source;
            EXPECT_EQ(*mine, translation) << source;
            EXPECT_TRUE(Catalog::Has(source)) << source;
            EXPECT_EQ(Catalog::Translate(source), translation) << source;
            ++checked;
        }
        EXPECT_GT(checked, 10) << language;
    }
    Catalog::Unload();
}

TEST(MoTable, BothByteOrdersAndTheHeaderIsNoText) {
    for (bool big : {false, true}) {
        const MoTable mo = MoTable::Parse(OneEntry("Shop", "商店", big));
        ASSERT_NE(mo.Find("Shop"), nullptr);
        EXPECT_EQ(*mo.Find("Shop"), "商店");
        EXPECT_EQ(mo.Find(""), nullptr);
        EXPECT_EQ(mo.Find("Shopping"), nullptr);
        // A plural entry: the singular source finds the first form; the plural source is no key.
        const MoTable plural = MoTable::Parse(
            OneEntry(std::string("Diamond\0Diamonds", 16), std::string("钻石\0多个钻石", 19), big));
        ASSERT_NE(plural.Find("Diamond"), nullptr);
        EXPECT_EQ(*plural.Find("Diamond"), "钻石");
        EXPECT_EQ(plural.Find("Diamonds"), nullptr);
    }
}

TEST(MoTable, MalformedFilesAreRefused) {
    const std::string good = OneEntry("Shop", "商店", false);
    std::string badMagic = good;
    badMagic[0] = 'x';
    std::string pastEnd = good;
    pastEnd[36] = static_cast<char>(0xFF);  // the translation's length
    std::string hugeCount = good;
    hugeCount[10] = static_cast<char>(0x7F);
    for (const std::string& bytes : {badMagic, pastEnd, hugeCount}) {
        EXPECT_THROW(MoTable::Parse(bytes), FormatError) << bytes.size();
    }
    // Cut anywhere before the last text's NUL (which the reader does not need), in a buffer of
    // exactly that size, so that a read one byte past the end is caught by the sanitizers too.
    for (std::size_t size = 0; size + 1 < good.size(); ++size) {
        const std::vector<char> exact(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(MoTable::Parse(std::string_view(exact.data(), size)), FormatError) << size;
    }
}

}  // namespace
}  // namespace pellora::test
