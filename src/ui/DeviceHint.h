#pragma once
// A label that names the controls of the device in hand (Input::lastDevice): with a mouse its
// `mouse` text, with touch its `touch` text, with keys its `keys` text (the key names), with a
// controller its `pad` text after the controller button's glyph (`padGlyph`, our own art), drawn
// just before the text and centred with it. The texts are source strings, shown translated; an
// empty one keeps the label's own text for that device.
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace pellora {

class DeviceHint : public Behaviour {
public:
    std::string mouse;
    std::string touch;
    std::string keys;
    std::string pad;
    std::shared_ptr<Sprite> padGlyph;
    // The glyph's side in canvas units; 0: 1.6 times the label's font size.
    float glyphSize = 0;

    // The source text shown for a device.
    const std::string& TextFor(InputDevice device) const;
    // The glyph beside the text (shown with a controller only); null before Awake.
    Image* glyph() const { return m_Glyph.Get(); }

    void Awake() override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    template <typename D>
    static void Describe(D& d) {
        d.Field("mouse", &DeviceHint::mouse);
        d.Field("touch", &DeviceHint::touch);
        d.Field("keys", &DeviceHint::keys);
        d.Field("pad", &DeviceHint::pad);
        d.Field("padGlyph", &DeviceHint::padGlyph);
        d.Field("glyphSize", &DeviceHint::glyphSize);
    }

private:
    void Apply();
    float TextWidth() const;

    Handle<Text> m_Text;
    Handle<Image> m_Glyph;
    std::string m_Own;
    Vector3 m_OwnPosition;
    bool m_Shifted = false;
};

}  // namespace pellora
