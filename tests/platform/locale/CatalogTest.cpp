// The message catalogs as built: every text the game shows has its translation in both languages,
// each written in its own language alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "app/ProgramRun.h"
#include "platform/engine/Errors.h"
#include "platform/locale/Catalog.h"
#include "platform/widgets/Text.h"
#include "support/ScriptCheck.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool HasLetter(const std::string& s) {
    return HasLatinLetter(s) || HasChinese(s);
}

// Labels of scenes and templates: the "text" of every Text component, and the device hints' texts.
void CollectLabels(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "Text" && j.contains("text") && j["text"].is_string())
            out.insert(j["text"].get<std::string>());
        // A label's texts for each input device.
        if (j.value("type", "") == "DeviceHint")
            for (const char* device : {"mouse", "touch", "keys", "pad"})
                if (j.contains(device) && j[device].is_string()) out.insert(j[device].get<std::string>());
        for (const auto& [key, value] : j.items()) CollectLabels(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectLabels(value, out);
    }
}

// Every source string the game shows: labels in the assets, the skins' names, and the texts the
// code hands to the player through Tr (at once) or N_ (shown later, where they arrive).
std::set<std::string> SourceStrings() {
    std::set<std::string> sources;
    const fs::path root = PELLORA_SOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root / "assets"))
        if (entry.path().extension() == ".json") CollectLabels(json::parse(ReadText(entry.path())), sources);
    const json vars = json::parse(ReadText(root / "assets/Resources/ManagerVarsContainer.json"));
    for (const auto& name : vars.at("skinNameList")) sources.insert(name.get<std::string>());
    const std::regex marked(R"((?:^|[^A-Za-z0-9_])(?:Tr|N_)\("((?:[^"\\]|\\.)*)\")");
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string code = ReadText(entry.path());
        for (std::sregex_iterator it(code.begin(), code.end(), marked), end; it != end; ++it)
            sources.insert((*it)[1].str());
    }
    std::erase_if(sources, [](const std::string& s) { return !HasLetter(s); });
    return sources;
}

class CatalogTest : public ::testing::Test {
protected:
    void TearDown() override { Catalog::Unload(); }
};

TEST_F(CatalogTest, EveryShownTextHasATranslationInEachLanguageWrittenInThatLanguageAlone) {
    const std::set<std::string> sources = SourceStrings();
    // The scan finds the kinds of texts it must: scene labels, skin names, marked code texts.
    for (const char* known : {"Log in", "排行榜", "Midnight", "钻石不足", "Best score  ", "Interstitial ad",
                              "Press Esc to close", "Quit Pellora?", "Fullscreen", "Off"})
        EXPECT_TRUE(sources.count(known)) << known;
    for (const char* language : {"en", "zh", "zh-Hant"}) {
        SCOPED_TRACE(language);
        Catalog::Load(PELLORA_LOCALE_DIR, language);
        for (const std::string& source : sources) {
            EXPECT_TRUE(Catalog::Has(source)) << "no translation of \"" << source << "\"";
            const std::string shown = Catalog::Translate(source);
            EXPECT_FALSE(shown.empty()) << source;
            EXPECT_TRUE(InOneLanguage(shown, language))
                << "\"" << source << "\" shows as \"" << shown << "\"";
        }
    }
}

TEST_F(CatalogTest, SourceStringsStayAsTheyAreAndTranslationsKeepTheirSpacing) {
    Catalog::Load(PELLORA_LOCALE_DIR, "en");
    EXPECT_EQ(Catalog::Language(), "en");
    EXPECT_EQ(Tr("钻石不足"), "Not enough diamonds");
    EXPECT_EQ(Tr("Best score  "), "Best score  ");
    EXPECT_EQ(Tr("1234"), "1234");  // numbers and anything else without an entry show as they are
    EXPECT_EQ(Tr(""), "");          // not the catalog's header
    Catalog::Load(PELLORA_LOCALE_DIR, "zh");
    EXPECT_EQ(Tr("钻石不足"), "钻石不足");
    EXPECT_EQ(Tr("Log in"), "登录");
    EXPECT_EQ(std::string(N_("钻石不足")), "钻石不足");
    Catalog::Unload();
    EXPECT_EQ(Catalog::Language(), "");
    EXPECT_EQ(Tr("Log in"), "Log in");
}

TEST_F(CatalogTest, AMissingCatalogIsAnErrorAndKeepsTheLanguageInUse) {
    Catalog::Load(PELLORA_LOCALE_DIR, "zh");
    TempDir empty;
    EXPECT_THROW(Catalog::Load(empty.path(), "en"), IOError);
    EXPECT_THROW(Catalog::Load(PELLORA_LOCALE_DIR, "fr"), IOError);
    EXPECT_EQ(Catalog::Language(), "zh");
    EXPECT_EQ(Tr("Log in"), "登录");
}

TEST_F(CatalogTest, AKnownTextFollowedByANumberShowsItsTranslationAndTheSameNumber) {
    Catalog::Load(PELLORA_LOCALE_DIR, "zh");
    const struct {
        const char* source;
        const char* shown;
    } cases[] = {
        {"Best score  7", "最高分  7"},       {"Best score  1234567", "最高分  1234567"},
        {"Best score  ", "最高分  "},         {"42", "42"},  // a number alone
        {"No such text 7", "No such text 7"},                // an unknown text keeps its number too
        {"Best score  7x", "Best score  7x"},                // not a number at the end
    };
    for (const auto& c : cases) EXPECT_EQ(Tr(c.source), c.shown) << c.source;
}

TEST_F(CatalogTest, ALabelKeepsItsSourceTextAndShowsItInTheCurrentLanguage) {
    Text label;
    label.SetText("排行榜");
    EXPECT_EQ(label.DisplayText(), "排行榜");
    Catalog::Load(PELLORA_LOCALE_DIR, "en");
    EXPECT_EQ(label.DisplayText(), "Ranking");
    label.SetText("Game Over");
    EXPECT_EQ(label.DisplayText(), "Game Over");
    Catalog::Load(PELLORA_LOCALE_DIR, "zh");
    EXPECT_EQ(label.DisplayText(), "游戏结束");
    EXPECT_EQ(label.GetText(), "Game Over");
}

}  // namespace
}  // namespace pellora::test
