/*
 * Picks a font for a family and a text through fontconfig, opens it with SDL_ttf and keeps it for
 * later calls. ForText tries the family's own file first and asks for a match by characters only
 * when that font lacks some of them. Prepare can start fontconfig early on another thread;
 * EnsureReady collects that result, or starts it on the spot. The cache owns the fonts it returns,
 * so callers must not close them.
 */
#include "platform/widgets/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/engine/Debug.h"

namespace pellora {

namespace {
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
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            f(0xFFFDu);
            // Only the lead byte is skipped, so decoding resumes at the very next byte: a text
            // ending in E2 82 yields two U+FFFD.
            ++i;
            continue;
        }
        f(cp);
        i += extra + 1;
    }
}

struct Library {
    std::mutex mutex;
    bool ready = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;  // file, face, size
    std::map<std::string, std::pair<std::string, int>> familyFiles;
    // fontconfig starting on a thread of its own (Prepare); its answer is taken before first use.
    std::future<bool> starting;

    // Fonts live as long as the process; close them (and fontconfig's caches) at exit.
    ~Library() {
        // Waits for a start that nobody collected, so that FcFini cannot run while FcInit is still
        // working.
        if (starting.valid()) ready = starting.get();
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
        fonts.clear();
        if (ready) FcFini();
    }
};

Library& L() {
    static Library lib;
    return lib;
}

bool EnsureReady() {
    auto& l = L();
    if (l.ready) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Debug::LogError(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    // get() empties the future, so after a failed early start the next call runs FcInit directly.
    const bool started = l.starting.valid() ? l.starting.get() : FcInit();
    if (!started) {
        Debug::LogError("text: cannot start fontconfig");
        return false;
    }
    l.ready = true;
    return true;
}

}  // namespace

void FontLibrary::Prepare() {
    auto& l = L();
    if (l.ready || l.starting.valid()) return;
    l.starting = std::async(std::launch::async, [] { return FcInit() == FcTrue; });
}

namespace {
TTF_Font* Open(const std::string& file, int face, int size) {
    auto& l = L();
    auto key = std::make_tuple(file, face, size);
    auto it = l.fonts.find(key);
    if (it != l.fonts.end()) return it->second;
    // SDL_ttf takes the size before the face index, the reverse of the key's order.
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), size, face);
    if (!font) Debug::LogError("text: cannot open font " + file + ": " + TTF_GetError());
    // A failed open is stored as null too, so the same file, face and size is neither retried nor
    // logged again.
    l.fonts[key] = font;
    return font;
}
}  // namespace

// Takes no lock itself, because ForText calls it while holding the mutex, which is not recursive.
// Returns an empty string when nothing is found; faceIndex is written only on a match.
std::string FontLibrary::MatchFile(const std::string& family, const std::string& utf8, int* faceIndex) {
    if (!EnsureReady()) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    if (!pattern) return {};
    FcCharSet* charset = nullptr;
    if (!utf8.empty()) {
        charset = FcCharSetCreate();
        ForEachCodepoint(utf8, [&](std::uint32_t cp) {
            if (cp > 0x20) FcCharSetAddChar(charset, cp);
        });
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to come before FcFontMatch, which expects a pattern completed with
    // the configuration's rules and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        // The path belongs to match, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (faceIndex) *faceIndex = index;
        FcPatternDestroy(match);
    }
    if (charset) FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return file;
}

bool FontLibrary::Covers(TTF_Font* font, const std::string& utf8) {
    if (!font) return false;
    bool all = true;
    ForEachCodepoint(utf8, [&](std::uint32_t cp) {
        // Spaces and control characters need no glyph, so a line break does not force a fallback.
        // An empty text is always covered.
        if (cp > 0x20 && cp != 0x7F && !TTF_GlyphIsProvided32(font, cp)) all = false;
    });
    return all;
}

TTF_Font* FontLibrary::ForText(const std::string& family, int pixelSize, const std::string& utf8) {
    std::lock_guard lock(L().mutex);
    if (!EnsureReady()) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    auto& l = L();
    auto fam = l.familyFiles.find(family);
    if (fam == l.familyFiles.end()) {
        int face = 0;
        // No text is passed, so the choice rests on the family alone and can be kept for every
        // later text, even when it is empty.
        std::string file = MatchFile(family, "", &face);
        fam = l.familyFiles.emplace(family, std::make_pair(file, face)).first;
    }
    TTF_Font* primary = fam->second.first.empty() ? nullptr : Open(fam->second.first, fam->second.second, pixelSize);
    if (primary && Covers(primary, utf8)) return primary;
    int face = 0;
    std::string fallbackFile = MatchFile(family, utf8, &face);
    // The same file and face again would add no glyphs. This match is not cached, so a text the
    // primary lacks glyphs for asks fontconfig on each call.
    if (fallbackFile.empty() || (fallbackFile == fam->second.first && face == fam->second.second)) return primary;
    TTF_Font* fallback = Open(fallbackFile, face, pixelSize);
    return fallback ? fallback : primary;
}

}  // namespace pellora
