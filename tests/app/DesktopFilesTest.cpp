// The desktop entry and the AppStream metainfo as built: their Chinese texts are the interface
// catalog's translations of their English ones (one place for every translation), the metainfo
// names every kind of control the game takes, and describes the skins as they are drawn.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "platform/locale/Catalog.h"

namespace pellora::test {
namespace {

// Whitespace runs as one space, none at the ends: how the catalog's tools read an XML text.
std::string Collapsed(const std::string& text) {
    std::string out = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    if (!out.empty() && out.front() == ' ') out.erase(0, 1);
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Each element `tag` of `xml`: without an xml:lang, then in zh_CN, in order.
std::vector<std::string> Texts(const std::string& xml, const std::string& tag, bool chinese) {
    const std::regex element("<" + tag + (chinese ? R"( xml:lang="zh_CN">)" : ">") + R"(([\s\S]*?)</)" + tag +
                             ">");
    std::vector<std::string> out;
    for (std::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it)
        out.push_back(Collapsed((*it)[1].str()));
    return out;
}

class DesktopFilesTest : public ::testing::Test {
protected:
    void SetUp() override { Catalog::Load(PELLORA_LOCALE_DIR, "zh"); }
    void TearDown() override { Catalog::Unload(); }
};

TEST_F(DesktopFilesTest, TheDesktopEntrysChineseKeysAreTheCatalogsTranslations) {
    const std::string entry = ReadText(std::string(PELLORA_DESKTOP_DATA) + "/com.pellora.Pellora.desktop");
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
        SCOPED_TRACE(key);
        std::smatch english, chinese;
        ASSERT_TRUE(std::regex_search(entry, english, std::regex("\n" + std::string(key) + "=([^\n]*)")));
        ASSERT_TRUE(
            std::regex_search(entry, chinese, std::regex("\n" + std::string(key) + R"(\[zh_CN\]=([^\n]*))")))
            << entry;
        EXPECT_TRUE(Catalog::Has(english[1].str())) << english[1];
        EXPECT_EQ(chinese[1].str(), Catalog::Translate(english[1].str()));
    }
}

TEST_F(DesktopFilesTest, TheMetainfoHasChineseTextsFromTheCatalogAndNamesEveryControl) {
    const std::string xml = ReadText(std::string(PELLORA_DESKTOP_DATA) + "/com.pellora.Pellora.metainfo.xml");
    for (const char* tag : {"summary", "p", "li", "caption"}) {
        SCOPED_TRACE(tag);
        const auto english = Texts(xml, tag, false), chinese = Texts(xml, tag, true);
        ASSERT_FALSE(english.empty());
        ASSERT_EQ(chinese.size(), english.size()) << "every text in Chinese too";
        for (std::size_t i = 0; i < english.size(); ++i) {
            EXPECT_TRUE(Catalog::Has(english[i])) << english[i];
            EXPECT_EQ(chinese[i], Catalog::Translate(english[i]));
        }
    }
    for (const char* control : {"pointing", "keyboard", "touch", "gamepad"})
        EXPECT_NE(xml.find(std::string("<control>") + control + "</control>"), std::string::npos) << control;
    // The frog has eyes and the bunny ears, not hats.
    EXPECT_EQ(xml.find("each with a hat"), std::string::npos);
    EXPECT_NE(xml.find("big-eyed frog"), std::string::npos);
    EXPECT_NE(xml.find("long-eared bunny"), std::string::npos);
}

}  // namespace
}  // namespace pellora::test
