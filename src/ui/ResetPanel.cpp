/*
 * Guards the data reset behind a yes/no dialog. ShowResetPanel activates the panel and animates it
 * in; no plays the closing animation, which switches the panel off at its end, while yes resets
 * the data and reloads the scene.
 */
#include "ui/ResetPanel.h"

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/widgets/WidgetFind.h"
#include "ui/PanelAnimation.h"
#include "ui/PanelTools.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(ResetPanel)

void ResetPanel::Awake() {
    EventCenter::AddListener(EventDefine::ShowResetPanel, CallBack<>(this, &ResetPanel::Show));
    img_Bg = WidgetFind::Child<Image>(*this, "bg");
    btn_Yes = WidgetFind::Child<Button>(*this, "Dialog/btn_Yes");
    btn_Yes->onClick.AddListener(this, &ResetPanel::OnYesButtonClick);
    btn_No = WidgetFind::Child<Button>(*this, "Dialog/btn_No");
    btn_No->onClick.AddListener(this, &ResetPanel::OnNoButtonClick);
    if (Transform* box = transform().Find("Dialog")) dialog = &box->gameObject();
    // Gives the dialog the closed pose that Open animates from; it must come after both img_Bg and
    // dialog are found.
    PanelAnimation::Hide(*img_Bg, dialog->transform());
    PanelTools::SetVisible(*this, false);
}

void ResetPanel::OnDestroy() {
    EventCenter::RemoveListener(EventDefine::ShowResetPanel, CallBack<>(this, &ResetPanel::Show));
}

void ResetPanel::Show() {
    PanelTools::SetVisible(*this, true);
    PanelAnimation::Open(*img_Bg, dialog->transform());
}

void ResetPanel::OnYesButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    // The reset comes before the load, so the new scene's panels read the defaults when they
    // start.
    GameManager::Instance->ResetData();
    // Loads the active scene again by its own index. No closing animation is needed, as the dialog
    // goes with the old scene.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void ResetPanel::OnNoButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    PanelAnimation::Close(*img_Bg, dialog->transform(), gameObject());
}

}  // namespace pellora
