#pragma once
// A button: a press and a release on the same button is a click, which runs the click listeners in
// the order they were added. While pressed, its target graphic (the first graphic on its object
// unless set) is tinted with pressedColor. A button that is not interactable takes no presses.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/PointerEventData.h"

namespace pellora {

class ButtonClickedEvent {
public:
    using Listener = Delegate<void()>;
    void AddListener(const Listener& l) { m_Chain.Add(l); }
    template <typename F>
        requires(!std::is_convertible_v<F, Listener>)
    void AddListener(F&& f) {
        m_Chain.Add(Listener::FromCallable(std::forward<F>(f)));
    }
    template <typename T, typename M>
        requires std::is_member_function_pointer_v<M>
    void AddListener(T* target, M method) {
        m_Chain.Add(Listener(target, method));
    }
    void RemoveListener(const Listener& l) { m_Chain.Remove(l); }
    template <typename T, typename M>
        requires std::is_member_function_pointer_v<M>
    void RemoveListener(T* target, M method) {
        m_Chain.Remove(Listener(target, method));
    }
    void RemoveAllListeners() { m_Chain.Clear(); }
    void Invoke() const { m_Chain.Invoke(); }
    size_t listenerCount() const { return m_Chain.Count(); }

private:
    DelegateChain<void()> m_Chain;
};

class Button : public Behaviour, public PointerHandler {
public:
    ButtonClickedEvent onClick;
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isPressed() const { return m_Pressed; }

    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void Update() override { ApplyTint(); }

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("interactable", &Button::interactable);
        d.Field("targetGraphic", &Button::targetGraphic);
        d.Field("normalColor", &Button::normalColor);
        d.Field("pressedColor", &Button::pressedColor);
        d.Field("disabledColor", &Button::disabledColor);
    }

private:
    void ApplyTint();
    bool m_Pressed = false;
};

}  // namespace pellora
