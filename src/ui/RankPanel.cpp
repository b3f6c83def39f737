/*
 * Shows the saved best scores in a box that grows in and shrinks out. Awake leaves the panel in
 * its closed pose and inactive; ShowRankPanel activates it, starts the opening animation and fills
 * the labels from the manager. Closing only starts the reverse animation, whose end switches the
 * panel off.
 */
#include "ui/RankPanel.h"

#include <algorithm>
#include <string>

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetFind.h"
#include "ui/PanelAnimation.h"
#include "ui/PanelTools.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(RankPanel)

void RankPanel::Awake() {
    EventCenter::AddListener(EventDefine::ShowRankPanel, CallBack<>(this, &RankPanel::Show));
    btn_Close = WidgetFind::Child<Button>(*this, "btn_Close");
    btn_Close->onClick.AddListener(this, &RankPanel::OnCloseButtonClick);
    if (Transform* list = transform().Find("ScoreList")) go_ScoreList = &list->gameObject();
    // Sets alpha 0 and scale 0, so the first opening grows from nothing instead of starting at the
    // scene's full size.
    PanelAnimation::Hide(*btn_Close->gameObject().GetComponent<Image>(), go_ScoreList->transform());
    PanelTools::SetVisible(*this, false);
}

void RankPanel::OnDestroy() {
    EventCenter::RemoveListener(EventDefine::ShowRankPanel, CallBack<>(this, &RankPanel::Show));
}

void RankPanel::Show() {
    PanelTools::SetVisible(*this, true);
    PanelAnimation::Open(*btn_Close->gameObject().GetComponent<Image>(), go_ScoreList->transform());
    // Sorted from the highest: the labels show the best ones, however many a save holds.
    const std::vector<std::int32_t>& scores = GameManager::Instance->GetScoreArr();
    // The shorter list sets the count: with two scores and three labels, two are written and the
    // third keeps its text; with five scores, the last two are left out.
    const std::size_t shown = std::min(scores.size(), txt_Scores.size());
    for (std::size_t i = 0; i < shown; ++i) txt_Scores.at(i)->SetText(std::to_string(scores[i]));
}

void RankPanel::OnCloseButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    // The panel stays active until the scale ends. Switching it off here would cut the closing
    // animation from view.
    PanelAnimation::Close(*btn_Close->gameObject().GetComponent<Image>(), go_ScoreList->transform(),
                          gameObject());
}

}  // namespace pellora
