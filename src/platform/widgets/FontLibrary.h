#pragma once
// Fonts for text labels, found through fontconfig by family name ("sans-serif" by default). When
// the family's font lacks a glyph of a text, the font that fontconfig picks for the text's
// characters is used instead (WenQuanYi Micro Hei for Chinese on our machines), so "钻石不足"
// renders as text rather than boxes. Fonts are opened once per file and pixel size.
#include <SDL_ttf.h>

#include <string>

namespace pellora {

class FontLibrary {
public:
    // Starts fontconfig on a thread of its own: reading its configuration takes tens of
    // milliseconds, which the first text then need not wait for in full.
    static void Prepare();
    // A font of that family and pixel size that has every glyph of the text if any installed font
    // does; null when no font can be found at all.
    static TTF_Font* ForText(const std::string& family, int pixelSize, const std::string& utf8);
    // The file fontconfig gives for a family (and, when not empty, for the characters of a text).
    static std::string MatchFile(const std::string& family, const std::string& utf8, int* faceIndex = nullptr);
    // Whether the font has a glyph for every character of the text (spaces and controls aside).
    static bool Covers(TTF_Font* font, const std::string& utf8);
};

}  // namespace pellora
