/*
 * Shows a finished run's result and books it, then offers restart, ranking and home. Awake
 * subscribes to ShowGameOverPanel and hides the panel; the broadcast runs Show, which reads the
 * scores, saves them, reveals the panel and asks for the interstitial. The buttons answer through
 * further broadcasts or by reloading the active scene.
 */
#include "ui/GameOverPanel.h"

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/locale/Catalog.h"
#include "services/Const.h"
#include "services/SDKMgr.h"
#include "ui/PanelTools.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(GameOverPanel)

void GameOverPanel::Awake() {
    Debug::Log("0-1");
    btn_Restart->onClick.AddListener(this, &GameOverPanel::OnRestartButtonclick);
    btn_Rank->onClick.AddListener(this, &GameOverPanel::OnRankButtonClick);
    btn_Home->onClick.AddListener(this, &GameOverPanel::OnHomeButtonClick);
    EventCenter::AddListener(EventDefine::ShowGameOverPanel, CallBack<>(this, &GameOverPanel::Show));
    PanelTools::SetVisible(*this, false);
}

void GameOverPanel::OnDestroy() {
    // The callback is built from the same object and method as in Awake, so that it names the same
    // subscription. The panel dies with each reload and must not stay subscribed.
    EventCenter::RemoveListener(EventDefine::ShowGameOverPanel, CallBack<>(this, &GameOverPanel::Show));
}

void GameOverPanel::Show() {
    GameManager& game = *GameManager::Instance;
    // The old best has to be read before SaveScore enters this run, or a new best would be
    // compared with itself. An equal score earns no badge: 100 against 100 is not new, 120 is, and
    // the text then shows 120.
    const std::int32_t best = game.GetBestScore();
    const std::int32_t score = game.GetGameScore();
    const bool newBest = score > best;
    PanelTools::SetVisible(*img_New, newBest);
    txt_BestScore->SetText(N_("Best score  ") + std::to_string(newBest ? score : best));
    game.SaveScore(score);
    txt_Score->SetText(std::to_string(score));
    txt_AddDiamondCount->SetText("+" + std::to_string(game.GetGameDiamond()));
    // Show books the run as well as drawing it, so the event should come once per run; a second
    // one would hand in the same diamonds again.
    game.UpdateAllDiamond(game.GetGameDiamond());
    PanelTools::SetVisible(*this, true);
    // The game-over interstitial, on every showing; the panel does not wait for it. The answer may
    // come after a restart has destroyed this panel: the handle drops it then.
    Handle<GameOverPanel> self(this);
    SDKMgr::ShowInterstital(
        Const::interstitial_gameover,
        SDKBridge::SDKInterstitalAdCallbackDelegate::FromCallable([self](NullableString placement, int type) {
            if (GameOverPanel* panel = self.Get()) panel->OnLoseAdShowed(placement.value_or(""), type);
        }));
}

void GameOverPanel::OnRestartButtonclick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
    // The flag is static and so outlives the reload. Setting it after the call relies on LoadScene
    // not starting the new scene before it returns.
    GameData::IsAgainGame = true;
}

void GameOverPanel::OnRankButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    EventCenter::Broadcast(EventDefine::ShowRankPanel);
}

void GameOverPanel::OnHomeButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
    // Cleared explicitly, since an earlier restart may have left it true.
    GameData::IsAgainGame = false;
}

}  // namespace pellora
