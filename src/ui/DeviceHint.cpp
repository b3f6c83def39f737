/*
 * Keeps a label's text, and a glyph beside it, in step with the input device last used. Awake
 * stores the label's own text and position, builds the glyph as a hidden child and calls Apply.
 * OnEnable and LateUpdate call Apply again, so a change of device is picked up by polling, with no
 * event.
 */
#include "ui/DeviceHint.h"

#include <SDL_ttf.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/locale/Catalog.h"
#include "platform/widgets/FontLibrary.h"
#include "platform/widgets/RectTransform.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(DeviceHint)

namespace {
constexpr float kGapInFontSizes = 0.3f;
}

const std::string& DeviceHint::TextFor(InputDevice device) const {
    const std::string* chosen = nullptr;
    switch (device) {
        case InputDevice::Mouse:
            chosen = &mouse;
            break;
        case InputDevice::Touch:
            chosen = &touch;
            break;
        case InputDevice::Keyboard:
            chosen = &keys;
            break;
        case InputDevice::Controller:
            chosen = &pad;
            break;
    }
    // A device outside the four cases leaves chosen null and gets the label's own text too. The
    // result refers to a member string, so it must not outlive this component.
    return chosen && !chosen->empty() ? *chosen : m_Own;
}

void DeviceHint::Awake() {
    m_Text = gameObject().GetComponent<Text>();
    if (!m_Text) throw NullReferenceError(name() + " has a device hint but no text");
    m_Own = m_Text->GetText();
    // Apply computes the shifted place from this stored position, not from the current one, so
    // repeated calls do not push the label further each frame.
    m_OwnPosition = transform().localPosition();
    GameObject* go = GameObject::Create("Glyph");
    go->transform().SetParent(&transform(), false);
    auto* rect = go->AddComponent<RectTransform>();
    const float side = glyphSize > 0 ? glyphSize : 1.6f * static_cast<float>(m_Text->fontSize);
    rect->sizeDelta = {side, side};
    auto* image = go->AddComponent<Image>();
    image->raycastTarget = false;
    image->SetSprite(padGlyph);
    m_Glyph = image;
    go->SetActive(false);
    Apply();
}

// The label's one line in canvas units, measured as it would be drawn at one pixel per unit.
float DeviceHint::TextWidth() const {
    // The label holds the source text, so it is translated first: the width must be that of the
    // words on screen. Without a font, or when measuring fails, the width counts as 0.
    const std::string shown = Tr(m_Text->GetText());
    TTF_Font* font = FontLibrary::ForText(m_Text->font, m_Text->fontSize, shown);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, shown.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

void DeviceHint::Apply() {
    if (!m_Text) return;
    const InputDevice device = Input::lastDevice();
    const std::string& text = TextFor(device);
    if (m_Text->GetText() != text) m_Text->SetText(text);
    Image* image = m_Glyph.Get();
    if (!image) return;
    // Without a pad text the label falls back to its own words, and the glyph stays away even if a
    // picture is set.
    const bool withGlyph = device == InputDevice::Controller && padGlyph && !pad.empty();
    if (image->gameObject().activeSelf() != withGlyph) image->gameObject().SetActive(withGlyph);
    if (!withGlyph) {
        // The position is put back only after a shift, so a label that never had a glyph is not
        // moved.
        if (m_Shifted) transform().SetLocalPosition(m_OwnPosition);
        m_Shifted = false;
        return;
    }
    // The glyph and the text side by side, centred together where the text was.
    const float side = glyphSize > 0 ? glyphSize : 1.6f * static_cast<float>(m_Text->fontSize);
    const float gap = kGapInFontSizes * static_cast<float>(m_Text->fontSize);
    const float width = TextWidth();
    // With font size 20 and glyphSize 0, side is 32 and gap 6, so the label moves right by 19. A
    // text 100 wide then spans -31 to 69, and the glyph, centred at -72 within the label, spans
    // -69 to -37: the pair is centred on the old place.
    const float shift = (side + gap) * 0.5f;
    transform().SetLocalPosition({m_OwnPosition.x + shift, m_OwnPosition.y, m_OwnPosition.z});
    m_Shifted = true;
    image->transform().SetLocalPosition({-width * 0.5f - gap - side * 0.5f, 0, 0});
}

}  // namespace pellora
