/*
 * Draws a label by rendering its translated string into a white texture and copying that, tinted,
 * on each draw. Draw first derives the glyph size, wrap width and outline in pixels, then compares
 * them with the values of the last rendering. Any difference sends it through Release and a new
 * rendering. Textures count as usable only under the renderer generation they were made in.
 */
#include "platform/widgets/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/locale/Catalog.h"
#include "platform/render/Window.h"
#include "platform/widgets/FontLibrary.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Text)

Text::~Text() { Release(); }

void Text::Release() {
    // A texture of an earlier renderer went with it.
    if (m_Generation == Window::rendererGeneration() && Window::isOpen()) {
        if (m_Texture) SDL_DestroyTexture(m_Texture);
        if (m_Outline) SDL_DestroyTexture(m_Outline);
    }
    m_Texture = nullptr;
    m_Outline = nullptr;
    m_OutlinePx = 0;
    m_TexW = m_TexH = 0;
}

// The source is compared by value because `text` is public and can change without SetText. The
// returned reference is to a member that a later call may overwrite.
const std::string& Text::DisplayText() const {
    // Looked up again only when the text or the language changed.
    if (!m_ShownValid || m_ShownGeneration != Catalog::Generation() || m_ShownSource != text) {
        m_ShownSource = text;
        m_Shown = Catalog::Translate(text);
        m_ShownGeneration = Catalog::Generation();
        m_ShownValid = true;
    }
    return m_Shown;
}

void Text::Draw(SDL_Renderer* renderer, const LayoutNode& node) {
    const std::string& shown = DisplayText();
    Color c = drawColor();
    if (node.rect.Empty()) return;
    // A fontSize of 40 at 0.5 pixels per unit gives 20; with a minTextPixels of 24 the label is
    // drawn at 24.
    int px = static_cast<int>(std::lround(fontSize * node.pixelsPerUnit.y));
    // Legible however small the canvas's scale is; the floor scales with the objects' own scales,
    // so a label still grows and shrinks with its opening or closing panel.
    px = std::max(px, static_cast<int>(std::lround(node.minTextPixels)));
    int wrap = static_cast<int>(std::floor(node.rect.w));
    if (px < 1 || wrap < 1) return;
    const int outlinePx =
        outlineColor.a > 0 ? static_cast<int>(std::lround(outlineWidth * node.pixelsPerUnit.y)) : 0;
    if (shown.empty()) {
        Release();
        m_CachedText.clear();
        return;
    }
    // A null texture counts as stale, so a failed font lookup or rendering is tried again on the
    // next draw. The text colour is not compared, since it is applied at copy time.
    if (!m_Texture || m_Generation != Window::rendererGeneration() || px != m_CachedPx ||
        wrap != m_CachedWrap || shown != m_CachedText || font != m_CachedFont ||
        outlinePx != m_CachedOutlinePx) {
        // Has to come before m_Generation is set below: Release decides by the old value whether
        // the textures still belong to a live renderer.
        Release();
        m_CachedText = shown;
        m_CachedFont = font;
        m_CachedPx = px;
        m_CachedWrap = wrap;
        m_CachedOutlinePx = outlinePx;
        m_Generation = Window::rendererGeneration();
        TTF_Font* f = FontLibrary::ForText(font, px, shown);
        if (!f) return;
        int align = alignment == TextAnchor::UpperCenter || alignment == TextAnchor::MiddleCenter || alignment == TextAnchor::LowerCenter
                        ? TTF_WRAPPED_ALIGN_CENTER
                    : alignment == TextAnchor::UpperRight || alignment == TextAnchor::MiddleRight || alignment == TextAnchor::LowerRight
                        ? TTF_WRAPPED_ALIGN_RIGHT
                        : TTF_WRAPPED_ALIGN_LEFT;
        TTF_SetFontWrappedAlign(f, align);
        if (outlinePx > 0) {
            // The font is shared by every label of its size: its outline is set only for this drawing.
            TTF_SetFontOutline(f, outlinePx);
            SDL_Surface* ring = TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                               static_cast<Uint32>(wrap));
            TTF_SetFontOutline(f, 0);
            if (ring) {
                m_Outline = SDL_CreateTextureFromSurface(renderer, ring);
                SDL_FreeSurface(ring);
                if (m_Outline) SDL_SetTextureBlendMode(m_Outline, SDL_BLENDMODE_BLEND);
                m_OutlinePx = outlinePx;
            }
        }
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
        if (!surface) return;
        m_Texture = SDL_CreateTextureFromSurface(renderer, surface);
        m_TexW = surface->w;
        m_TexH = surface->h;
        SDL_FreeSurface(surface);
        if (!m_Texture) return;
        SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
        ++m_RenderCount;
    }
    // Opacity is tested only after the rebuild, so a fully faded label still has its texture and
    // its rendered size.
    if (!m_Texture || c.a <= 0) return;
    float x = node.rect.x, y = node.rect.y;
    // Relies on the order of TextAnchor, a grid of three by three read row by row: LowerCenter is
    // 7, so column 1 and row 2, which takes half of the spare width and all of the spare height.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    x += (node.rect.w - m_TexW) * (col * 0.5f);
    y += (node.rect.h - m_TexH) * (row * 0.5f);
    // Whole pixel positions and the texture's own size keep the copy one to one, so the glyphs are
    // not blurred by resampling.
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(m_TexW), static_cast<float>(m_TexH)};
    if (m_Outline) {
        int ow = 0, oh = 0;
        SDL_QueryTexture(m_Outline, nullptr, nullptr, &ow, &oh);
        const Color o = outlineColor;
        // The outline widens the glyphs by m_OutlinePx on each side, so the ring starts that much
        // further left and up: with 2 pixels and the text at 100, it starts at 98.
        SDL_FRect ring{dst.x - m_OutlinePx, dst.y - m_OutlinePx, static_cast<float>(ow),
                       static_cast<float>(oh)};
        SDL_SetTextureColorMod(m_Outline, o.R8(), o.G8(), o.B8());
        // The two opacities multiply: an outline of 0.8 on a label faded to 0.5 is drawn at 0.4.
        SDL_SetTextureAlphaMod(m_Outline, Color{o.r, o.g, o.b, o.a * c.a}.A8());
        SDL_RenderCopyF(renderer, m_Outline, nullptr, &ring);
    }
    SDL_SetTextureColorMod(m_Texture, c.R8(), c.G8(), c.B8());
    SDL_SetTextureAlphaMod(m_Texture, c.A8());
    SDL_RenderCopyF(renderer, m_Texture, nullptr, &dst);
}

}  // namespace pellora
