// Damaged and hostile message catalogs: each one is refused with its reason before the catalog
// reader sees it, and a start with one shows its texts untranslated after one warning.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/InterfaceLanguage.h"
#include "app/ProgramRun.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Errors.h"
#include "platform/locale/Catalog.h"
#include "platform/locale/MoFile.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;

// memcpy reads the word at any offset, aligned or not, in the host's byte order. The caller must
// keep all four bytes inside the string.
std::uint32_t WordAt(const std::string& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void SetWord(std::string& b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// A catalog as msgfmt lays it out, without a hash table: the header, both string tables, the texts.
std::string Catalog(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Two tables of n descriptors follow the 28-byte header, each descriptor a length and then an
    // offset. With two entries the keys' table starts at 28, the translations' at 44 and the first
    // text at 60. Header words not set here stay zero, the hash table's size at 20 among them.
    const auto n = static_cast<std::uint32_t>(entries.size());
    std::string b(28 + 16 * n, '\0');
    SetWord(b, 0, 0x950412de);
    SetWord(b, 8, n);
    SetWord(b, 12, 28);
    SetWord(b, 16, 28 + 8 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        for (int side = 0; side < 2; ++side) {
            const std::string& text = side == 0 ? entries[i].first : entries[i].second;
            SetWord(b, 28 + side * 8 * n + 8 * i, static_cast<std::uint32_t>(text.size()));
            // The offset is the string's size so far, so it must be taken before the text is
            // appended. The length above leaves out the closing NUL.
            SetWord(b, 28 + side * 8 * n + 8 * i + 4, static_cast<std::uint32_t>(b.size()));
            b += text;
            b += '\0';
        }
    }
    return b;
}

// The expression travels in the translation of the empty key, which is the catalog's header entry
// and sorts before "Log in".
std::string WithPlural(const std::string& expression) {
    return Catalog({{"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=" +
                             expression + ";\n"},
                    {"Log in", "Sign in"}});
}

class MoFileTest : public ::testing::Test {
protected:
    // The loaded catalog outlives a test, so each one ends by dropping it. Lookup before ::
    // ignores functions, so this names the class and not the helper above.
    void TearDown() override { Catalog::Unload(); }
    fs::path File() const { return pellora::Catalog::File(m_Dir.path() / "locale", "en"); }
    void Write(const std::string& bytes) {
        fs::create_directories(File().parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a load reads them.
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string m_Real = ReadText(pellora::Catalog::File(PELLORA_LOCALE_DIR, "en"));
    TempDir m_Dir;
};

TEST_F(MoFileTest, ADamagedCatalogIsRefusedWithItsReasonAndTheLanguageStaysAsItWas) {
    const std::string& real = m_Real;
    // These offsets come from the built catalog itself, so the patches below follow its layout. In
    // both tables, + 8 skips the empty key's descriptor to reach the second entry, and a further +
    // 4 goes from its length to its offset.
    const std::uint32_t count = WordAt(real, 8), keys = WordAt(real, 12), values = WordAt(real, 16);
    const std::uint32_t hashSize = WordAt(real, 20), hashTable = WordAt(real, 24);
    ASSERT_GT(count, 2u);
    // The hash table cases need a real table, with more slots than the two that one of them cuts
    // it to.
    ASSERT_GT(hashSize, 2u);
    auto patched = [&](std::function<void(std::string&)> change) {
        std::string b = real;
        change(b);
        return b;
    };
    // This grows to 20,001 characters, over the length limit as well, yet its case expects the
    // nesting reason: depth is reported ahead of length. The flat sum below has no nesting, so
    // only its length can refuse it.
    std::string nested = "n";
    for (int i = 0; i < 10000; ++i) nested = "(" + nested + ")";
    std::string longSum = "n";
    for (int i = 0; i < 50000; ++i) longSum += "+n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a key's offset past its end", patched([&](std::string& b) {
             SetWord(b, keys + 8 + 4, static_cast<std::uint32_t>(b.size()) + 4096);
         }),
         "its texts run past its end"},
        {"a translation whose offset and length wrap around", patched([&](std::string& b) {
             // In 32 bits, 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks like an end well inside
             // the file. The bounds check must not add the two that way.
             SetWord(b, values + 8, 0x20);
             SetWord(b, values + 8 + 4, 0xFFFFFFF0);
         }),
         "its texts run past its end"},
        {"a key without its NUL", patched([&](std::string& b) {
             const std::uint32_t at = WordAt(b, keys + 8 + 4);
             // The text now ends just before the file's last byte, where its NUL belongs. In a
             // file of 100 bytes with the text at 60, the length is 39 and byte 99 becomes 'x', so
             // the text itself fits and only its terminator is missing.
             SetWord(b, keys + 8, static_cast<std::uint32_t>(b.size()) - at - 1);
             b.back() = 'x';
         }),
         "its texts run past its end"},
        {"more entries than its tables hold", patched([&](std::string& b) { SetWord(b, 8, 0x10000000); }),
         "its tables run past its end"},
        {"a hash table past its end",
         patched([&](std::string& b) { SetWord(b, 24, static_cast<std::uint32_t>(b.size())); }),
         "its hash table runs past its end"},
        {"a hash table entry past the entries", patched([&](std::string& b) {
             // Slots holding 0 are empty and stay so; each used slot gets a number beyond the last
             // entry.
             for (std::uint32_t i = 0; i < hashSize; ++i)
                 if (WordAt(b, hashTable + 4 * i) != 0) SetWord(b, hashTable + 4 * i, count + 7);
         }),
         "its hash table points past its entries"},
        {"a hash table of two slots", patched([&](std::string& b) { SetWord(b, 20, 2); }),
         "its hash table is too small"},
        {"no entries", patched([&](std::string& b) { SetWord(b, 8, 0); }), "it has no entries"},
        {"cut inside its header", real.substr(0, 20), "shorter than a catalog's header"},
        {"another magic", patched([&](std::string& b) { b[0] = 'X'; }), "not a message catalog"},
        {"padded with zeros past the cap", real + std::string(MoFile::kMaxBytes, '\0'),
         "it is over 4194304 bytes"},
        {"a plural expression nested 10,000 deep", WithPlural(nested), "nested over 32 levels"},
        {"a plural expression of 10,000 negations", WithPlural(std::string(10000, '!') + "n"),
         "nested over 32 levels"},
        {"a plural expression of 100,000 characters", WithPlural(longSum), "over 512 characters"},
    };
    // A language other than the "en" tried below, so that a refused load which still changed
    // something would show.
    pellora::Catalog::Load(PELLORA_LOCALE_DIR, "zh");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        // A catch instead of EXPECT_THROW, because the message must hold both the reason and the
        // file's path.
        try {
            pellora::Catalog::Load(m_Dir.path() / "locale", "en");
            ADD_FAILURE() << "loaded";
        } catch (const IOError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            EXPECT_NE(what.find(File().string()), std::string::npos) << what;
        }
        EXPECT_EQ(pellora::Catalog::Language(), "zh");
        EXPECT_EQ(Tr("Log in"), "登录");
    }
    // What the cases start from is sound, and so is a catalog of our own making with a plain plural.
    for (const std::string& sound :
         {real, WithPlural("(n != 1)"), WithPlural("n%10==1 && n%100!=11 ? 0 : 1")}) {
        // The first of these loads also shows that the refusals left the catalog able to switch
        // from "zh" to "en".
        Write(sound);
        EXPECT_NO_THROW(pellora::Catalog::Load(m_Dir.path() / "locale", "en"));
        EXPECT_EQ(pellora::Catalog::Language(), "en");
    }
}

TEST_F(MoFileTest, ACatalogThatIsNotARegularFileIsRefusedWithoutWaiting) {
    fs::create_directories(File().parent_path());
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);  // opened for reading, it would wait for a writer
    EXPECT_THROW(pellora::Catalog::Load(m_Dir.path() / "locale", "en"), IOError);
    // The path must be free again before a directory can take the FIFO's place.
    fs::remove(File());
    fs::create_directories(File() / "inside");
    EXPECT_THROW(pellora::Catalog::Load(m_Dir.path() / "locale", "en"), IOError);
}

TEST_F(MoFileTest, AStartWithADamagedCatalogWarnsOnceAndShowsItsTextsUntranslated) {
    std::string b = m_Real;
    // Moves the second key's offset far past the end of the file, the kind of damage whose reason
    // the warning must quote.
    SetWord(b, WordAt(b, 12) + 8 + 4, 0xFFFFFF00);
    Write(b);
    std::vector<std::string> lines;
    Debug::SetSink([&](const std::string& level, const std::string& message) {
        if (level != "log") lines.push_back(level + " " + message);
    });
    // SetUp takes the folder above "locale", while Catalog::Load takes "locale" itself.
    InterfaceLanguage::SetUp("en", m_Dir.path());
    // The sink holds a reference to lines, so it is removed before the assertions, where a failing
    // ASSERT_EQ would return early and leave it installed.
    Debug::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "warning cannot read the message catalog " + File().string() +
                            ": its texts run past its end; the interface shows its texts untranslated");
    EXPECT_EQ(pellora::Catalog::Language(), "");
    EXPECT_EQ(Tr("钻石不足"), "钻石不足");
}

}  // namespace
}  // namespace pellora::test
