/*
 * A yes/no dialog over a dimming image, brought up by a focus group's back press. Awake finds the
 * child widgets, hooks Show to the back event of the group at askFrom and leaves the panel closed;
 * OnDestroy unhooks it. Show and the no button leave the movement to PanelAnimation.
 */
#include "ui/QuitPanel.h"

#include "core/EventCenter.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"
#include "platform/widgets/WidgetFind.h"
#include "ui/PanelAnimation.h"
#include "ui/PanelTools.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(QuitPanel)

void QuitPanel::Awake() {
    img_Bg = WidgetFind::Child<Image>(*this, "bg");
    btn_Yes = WidgetFind::Child<Button>(*this, "Dialog/btn_Yes");
    btn_Yes->onClick.AddListener(this, &QuitPanel::OnYesButtonClick);
    btn_No = WidgetFind::Child<Button>(*this, "Dialog/btn_No");
    btn_No->onClick.AddListener(this, &QuitPanel::OnNoButtonClick);
    if (Transform* box = transform().Find("Dialog")) dialog = &box->gameObject();
    if (GameObject* from = askFrom.empty() ? nullptr : gameObject().scene()->FindPath(askFrom))
        if (FocusGroup* group = from->GetComponent<FocusGroup>()) {
            // With an empty askFrom, an unknown path or an object without a focus group, asker
            // stays empty and OnDestroy has nothing to undo.
            asker = Handle<FocusGroup>(group);
            group->onBack.AddListener(this, &QuitPanel::Show);
        }
    // Open animates from the current look, so the closed look has to be set here for the first
    // opening.
    PanelAnimation::Hide(*img_Bg, dialog->transform());
    PanelTools::SetVisible(*this, false);
}

void QuitPanel::OnDestroy() {
    if (FocusGroup* group = asker.Get()) group->onBack.RemoveListener(this, &QuitPanel::Show);
}

void QuitPanel::Show() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    PanelTools::SetVisible(*this, true);
    PanelAnimation::Open(*img_Bg, dialog->transform());
}

void QuitPanel::OnYesButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    Application::Quit();
}

void QuitPanel::OnNoButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    PanelAnimation::Close(*img_Bg, dialog->transform(), gameObject());
}

}  // namespace pellora
