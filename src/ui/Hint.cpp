/*
 * Plays one banner cycle for each Hint event: Show puts the banner below its resting place, slides
 * and fades it in, and the end of the slide starts Dealy, which waits and then sends it up and
 * out. m_Dealy holds that wait so a newer message can cancel it. Visibility is carried by alpha
 * alone, and IsShowing reads it from the background.
 */
#include "ui/Hint.h"

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/WidgetFind.h"
#include "ui/PanelTools.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Hint)

namespace {
// Local heights: the banner enters at -70, rests at 0 and leaves towards 70. A full cycle takes
// 0.3 + 1 + 0.3 = 1.6 seconds.
constexpr float kBelow = -70;
constexpr float kAbove = 70;
constexpr float kSlideSeconds = 0.3f;
constexpr float kFadeSeconds = 0.1f;
constexpr float kStaySeconds = 1;
constexpr float kBgAlpha = 0.4f;
}  // namespace

void Hint::Awake() {
    img_Bg = gameObject().GetComponent<Image>();
    txt_Hint = WidgetFind::InChildren<Text>(gameObject());
    PanelTools::SetAlpha(*img_Bg, 0);
    PanelTools::SetAlpha(*txt_Hint, 0);
    EventCenter::AddListener(EventDefine::Hint, CallBack<std::string>(this, &Hint::Show));
}

void Hint::OnDestroy() {
    EventCenter::RemoveListener(EventDefine::Hint, CallBack<std::string>(this, &Hint::Show));
}

bool Hint::IsShowing() const {
    const Image* bg = img_Bg.Get();
    return bg && bg->color.a > 0;
}

void Hint::Show(std::string text) {
    txt_Hint->SetText(text);
    // Without this, the wait of the previous message would run out during the new one and fade it
    // away early.
    if (m_Dealy) StopCoroutine(m_Dealy);
    m_Dealy = {};
    transform().SetLocalPosition({0, kBelow, 0});
    Tween::LocalMoveY(transform(), 0, kSlideSeconds).OnComplete([this] {
        m_Dealy = StartCoroutine(Dealy());
    });
    PanelTools::FadeTo(*img_Bg, kBgAlpha, kFadeSeconds);
    PanelTools::FadeTo(*txt_Hint, 1, kFadeSeconds);
}

Routine Hint::Dealy() {
    co_await WaitForSeconds(kStaySeconds);
    // The fade takes 0.1 s and the slide 0.3 s, so the last 0.2 s of the movement is not seen.
    Tween::LocalMoveY(transform(), kAbove, kSlideSeconds);
    PanelTools::FadeTo(*img_Bg, 0, kFadeSeconds);
    PanelTools::FadeTo(*txt_Hint, 0, kFadeSeconds);
}

}  // namespace pellora
