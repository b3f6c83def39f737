/*
 * Turns pointer callbacks into a tint and a click notification. The tint is also recomputed in
 * Update, so direct changes to the public fields show without a setter.
 */
#include "platform/widgets/Button.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Button)

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnDisable() {
    // Without this the button would still look pressed when enabled again.
    m_Pressed = false;
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.Get()) g->SetTint(!interactable ? disabledColor : m_Pressed ? pressedColor : normalColor);
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    m_Pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    m_Pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Tested again because either may have changed since the press.
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace pellora
