#pragma once
// Which writing a text a player sees is in: one language at a time means no Latin letter in a
// Chinese interface (the name Pellora and the key names Esc, A and D aside) and no Chinese character in an English one.
#include <cstdint>
#include <string>
#include <string_view>

namespace pellora::test {

// The code points of UTF-8 text (a broken sequence counts as one unknown character).
template <typename F>
void ForEachCodePoint(std::string_view s, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        std::uint32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        f(cp);
        i += length;
    }
}

// The key names a hint quotes as they are on the keys (Esc, A, D), standing alone.
inline void EraseKeyNames(std::string& text) {
    for (const std::string name : {"Esc", "A", "D"})
        for (std::size_t at = 0; (at = text.find(name, at)) != std::string::npos;) {
            const auto end = at + name.size();
            const bool alone = (at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' ');
            if (alone)
                text.erase(at, name.size());
            else
                at = end;
        }
}

inline bool HasLatinLetter(std::string text) {
    for (std::size_t at; (at = text.find("Pellora")) != std::string::npos;) text.erase(at, 7);
    EraseKeyNames(text);
    bool found = false;
    ForEachCodePoint(
        text, [&](std::uint32_t cp) { found |= (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'); });
    return found;
}

// CJK characters, their punctuation and the full-width forms ("？", "，").
inline bool HasChinese(std::string_view text) {
    bool found = false;
    ForEachCodePoint(text, [&](std::uint32_t cp) {
        found |= (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                 (cp >= 0xFF00 && cp <= 0xFFEF);
    });
    return found;
}

// Whether `text` is written in `language` alone ("en", "zh" or "zh-Hant").
inline bool InOneLanguage(const std::string& text, const std::string& language) {
    return language.rfind("zh", 0) == 0 ? !HasLatinLetter(text) : !HasChinese(text);
}

}  // namespace pellora::test
