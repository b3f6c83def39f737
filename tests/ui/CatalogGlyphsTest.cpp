// Every catalog's texts render with the interface's font and no missing glyph: the font found for
// each translation has a glyph for each of its characters, in English, Simplified and Traditional
// Chinese alike (a Traditional character the font lacked would show as a box).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "platform/widgets/FontLibrary.h"
#include "support/ScriptCheck.h"

namespace pellora::test {
namespace {

// The translations of a PO file (msgstr of every entry but the header), escapes read.
std::vector<std::string> Translations(const std::filesystem::path& po) {
    const std::string text = ReadText(po);
    const std::regex entry(R"re(msgid "((?:[^"\\]|\\.)*)"\nmsgstr "((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
        if ((*it)[1].str().empty()) continue;
        std::string s = (*it)[2].str(), read;
        for (std::size_t i = 0; i < s.size(); ++i) read += s[i] == '\\' && i + 1 < s.size() ? s[++i] : s[i];
        out.push_back(read);
    }
    return out;
}

TEST(CatalogGlyphs, EveryCatalogsTextsRenderWithoutAMissingGlyph) {
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    for (const char* language : {"en", "zh", "zh-Hant"}) {
        SCOPED_TRACE(language);
        const auto texts = Translations(std::filesystem::path(PELLORA_SOURCE_DIR) / "po" / (std::string(language) + ".po"));
        EXPECT_GT(texts.size(), 50u);
        for (const std::string& text : texts) {
            TTF_Font* font = FontLibrary::ForText("sans-serif", 24, text);
            ASSERT_NE(font, nullptr) << text;
            EXPECT_TRUE(FontLibrary::Covers(font, text)) << "a glyph of \"" << text << "\" is missing";
            int w = 0, h = 0;
            EXPECT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0) << text;
            EXPECT_GT(w, 0) << text;
        }
    }
    // The check sees a missing glyph: no font of the system writes these private-use characters.
    TTF_Font* font = FontLibrary::ForText("sans-serif", 24, "\xEE\x80\x80\xEE\x80\x81");
    EXPECT_FALSE(font && FontLibrary::Covers(font, "\xEE\x80\x80\xEE\x80\x81"));
}

}  // namespace
}  // namespace pellora::test
