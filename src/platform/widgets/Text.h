#pragma once
// A text label: UTF-8 text in the widget's rectangle, wrapped at its width, placed by alignment.
// The text is drawn once into a texture (white, so colour and fades are free) and reused while the
// text, font, size and rectangle width stay the same: an unchanged label costs one copy per frame.
// fontSize is in canvas units. Labels do not catch the pointer unless raycastTarget is set.
// `text` holds the system's own text; what is drawn is its translation in the interface's language
// (DisplayText), so scenes and code keep their source strings.
// An outline (outlineWidth canvas units, outlineColor) is drawn under the glyphs, so a light text
// stays readable on a light backdrop; it fades with the label's own opacity.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/widgets/Graphic.h"

namespace pellora {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    ~Text() override;

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font = "sans-serif";  // a fontconfig family or pattern
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;

    const std::string& GetText() const { return text; }
    void SetText(const std::string& t) { text = t; }
    // The text as the player sees it: the catalog's translation of `text`, or `text` itself.
    const std::string& DisplayText() const;

    void Draw(SDL_Renderer* renderer, const LayoutNode& node) override;
    // How many times the texture was made (unchanged text: no new ones).
    std::uint64_t renderCount() const { return m_RenderCount; }
    // Size in pixels of the last texture made.
    int renderedWidth() const { return m_TexW; }
    int renderedHeight() const { return m_TexH; }

    template <typename D>
    static void Describe(D& d) {
        d.Field("text", &Text::text);
        d.Field("fontSize", &Text::fontSize);
        d.Field("alignment", &Text::alignment);
        d.Field("font", &Text::font);
        d.Field("color", &Text::color);
        d.Field("raycastTarget", &Text::raycastTarget);
        d.Field("outlineColor", &Text::outlineColor);
        d.Field("outlineWidth", &Text::outlineWidth);
    }

private:
    void Release();

    mutable std::string m_ShownSource, m_Shown;
    mutable std::uint64_t m_ShownGeneration = 0;
    mutable bool m_ShownValid = false;

    SDL_Texture* m_Texture = nullptr;
    SDL_Texture* m_Outline = nullptr;
    int m_OutlinePx = 0;
    std::uint64_t m_Generation = 0;
    std::string m_CachedText, m_CachedFont;
    int m_CachedPx = -1, m_CachedWrap = -1, m_CachedOutlinePx = -1;
    int m_TexW = 0, m_TexH = 0;
    std::uint64_t m_RenderCount = 0;
};

}  // namespace pellora
