// The browser build's catalog reader: the built catalogs read as Boost.Locale reads them (every
// entry the same), and malformed files refused instead of read past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(MoTable, ReadsTheBuiltCatalogsAsBoostLocaleDoes) {
    for (const char* language : {"en", "zh"}) {
        const auto file = Catalog::File(PELLORA_LOCALE_DIR, language);
        const MoTable mo = MoTable::Parse(ReadAll(file));
        ASSERT_GT(mo.size(), 10u) << file;
        Catalog::Load(PELLORA_LOCALE_DIR, language);
        // Every source string of the catalog (from the .po next to the sources), both ways.
        std::ifstream po(std::filesystem::path(PELLORA_SOURCE_DIR) / "po" / (std::string(language) + ".po"));
        std::string line;
        int checked = 0;
        while (std::getline(po, line)) {
            if (line.rfind("msgid \"", 0) != 0 || line == "msgid \"\"") continue;
            std::string source = line.substr(7, line.size() - 8);
            if (source.find('\\') != std::string::npos) continue;  // escapes: left to msgfmt
            const std::string* mine = mo.Find(source);
            ASSERT_EQ(mine != nullptr, Catalog::Has(source)) << source;
            if (mine) {
                EXPECT_EQ(*mine, Catalog::Translate(source)) << source;
            }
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
    for (const std::string& bytes : {good.substr(0, 12), good.substr(0, 40), badMagic, pastEnd, hugeCount}) {
        EXPECT_THROW(MoTable::Parse(bytes), FormatError) << bytes.size();
    }
}

}  // namespace
}  // namespace pellora::test
