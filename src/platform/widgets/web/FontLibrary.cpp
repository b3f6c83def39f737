// Fonts in the browser: no fontconfig and no system fonts, but two subset fonts shipped with the
// site (made at build time, holding every glyph of both catalogs and of the system's own texts):
// the Latin one the desktop's fontconfig picks for "sans-serif" (DejaVu Sans) and the Chinese one
// it falls back to (WenQuanYi Micro Hei). Every family name maps to them.
#include "platform/widgets/FontLibrary.h"

#include <map>
#include <tuple>

#include "platform/engine/Debug.h"

namespace pellora {

namespace {
constexpr const char* kLatinFile = "/fonts/pellora-font.ttf";
constexpr const char* kFallbackFile = "/fonts/pellora-font-cjk.ttf";

// Decodes UTF-8; malformed bytes come out as U+FFFD.
template <typename F>
void ForEachCodepoint(const std::string& s, F&& f) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c, extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F, extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F, extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07, extra = 3;
        } else {
            f(0xFFFDu);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            f(0xFFFDu);
            ++i;
            continue;
        }
        f(cp);
        i += extra + 1;
    }
}

struct Library {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;  // file, size
};
Library& L() {
    static Library lib;
    return lib;
}

bool EnsureReady() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}

TTF_Font* Open(const std::string& file, int size) {
    auto key = std::make_pair(file, size);
    auto& fonts = L().fonts;
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) Debug::LogError("text: cannot open font " + file + ": " + TTF_GetError());
    fonts[key] = font;
    return font;
}
}  // namespace

// Nothing to start: the fonts are files of the site, fetched before the program starts.
void FontLibrary::Prepare() {}

std::string FontLibrary::MatchFile(const std::string&, const std::string& utf8, int* faceIndex) {
    if (faceIndex) *faceIndex = 0;
    if (utf8.empty() || !EnsureReady()) return kLatinFile;
    TTF_Font* latin = Open(kLatinFile, 16);
    return !latin || Covers(latin, utf8) ? kLatinFile : kFallbackFile;
}

bool FontLibrary::Covers(TTF_Font* font, const std::string& utf8) {
    if (!font) return false;
    bool all = true;
    ForEachCodepoint(utf8, [&](std::uint32_t cp) {
        if (cp > 0x20 && cp != 0x7F && !TTF_GlyphIsProvided32(font, cp)) all = false;
    });
    return all;
}

TTF_Font* FontLibrary::ForText(const std::string&, int pixelSize, const std::string& utf8) {
    if (!EnsureReady()) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    TTF_Font* primary = Open(kLatinFile, pixelSize);
    if (primary && Covers(primary, utf8)) return primary;
    TTF_Font* fallback = Open(kFallbackFile, pixelSize);
    return fallback ? fallback : primary;
}

}  // namespace pellora
