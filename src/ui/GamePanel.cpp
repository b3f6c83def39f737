/*
 * Runs the in-game HUD and the pause state of a run. Awake subscribes to the events that show the
 * panel, update its numbers and end the tap hint, then Init finds the child widgets and hides what
 * must not show yet. The keys and the two buttons go through the click handlers to Pause and
 * Resume, while losing the window goes to Pause directly.
 */
#include "ui/GamePanel.h"

#include <SDL.h>

#include <string>

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/widgets/WidgetFind.h"
#include "ui/PanelTools.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(GamePanel)

void GamePanel::Awake() {
    EventCenter::AddListener(EventDefine::ShowGamePanel, CallBack<>(this, &GamePanel::Show));
    EventCenter::AddListener(EventDefine::UpdateScoreText, CallBack<int>(this, &GamePanel::UpdateScoreText));
    EventCenter::AddListener(EventDefine::UpdateDiamondText,
                             CallBack<int>(this, &GamePanel::UpdateDiamondText));
    EventCenter::AddListener(EventDefine::PlayerMove, CallBack<>(this, &GamePanel::HideTapHint));
    Init();
}

void GamePanel::Init() {
    // The widgets are looked up by name, with a slash leading down one level, so renaming these
    // objects in the scene breaks the panel.
    btn_Pause = WidgetFind::Child<Button>(*this, "btn_Pause");
    btn_Pause->onClick.AddListener(this, &GamePanel::OnPauseButtonClick);
    btn_Play = WidgetFind::Child<Button>(*this, "btn_Play");
    btn_Play->onClick.AddListener(this, &GamePanel::OnPlayButtonClick);
    txt_Score = WidgetFind::Child<Text>(*this, "txt_Score");
    txt_DiamondCount = WidgetFind::Child<Text>(*this, "Diamond/txt_DiamondCount");
    img_Paused = WidgetFind::Child<Image>(*this, "Paused");
    go_TapHint = WidgetFind::Child<RectTransform>(*this, "TapHint");
    PanelTools::SetVisible(*btn_Play, false);
    PanelTools::SetVisible(*img_Paused, false);
    PanelTools::SetVisible(*go_TapHint, false);
    // The panel stays hidden until ShowGamePanel arrives; its listeners are already in place by
    // then.
    PanelTools::SetVisible(*this, false);
}

void GamePanel::OnDestroy() {
    // Each subscription made in Awake is undone here with the same event, object and method; a
    // listener added there needs its line here.
    EventCenter::RemoveListener(EventDefine::ShowGamePanel, CallBack<>(this, &GamePanel::Show));
    EventCenter::RemoveListener(EventDefine::UpdateScoreText,
                                CallBack<int>(this, &GamePanel::UpdateScoreText));
    EventCenter::RemoveListener(EventDefine::UpdateDiamondText,
                                CallBack<int>(this, &GamePanel::UpdateDiamondText));
    EventCenter::RemoveListener(EventDefine::PlayerMove, CallBack<>(this, &GamePanel::HideTapHint));
}

void GamePanel::Update() {
    // A controller's Start pauses and resumes, and its B backs out of the run into the pause, as
    // Escape does.
    if (!Input::GetKeyDown(SDLK_ESCAPE) && !Input::GetPadButtonDown(SDL_CONTROLLER_BUTTON_START) &&
        !Input::GetPadButtonDown(SDL_CONTROLLER_BUTTON_B))
        return;
    // Keys count only during a run, not before its start or after game over. Pause and Resume also
    // need a live manager, which this test ensures for the keys.
    const GameManager* game = GameManager::Instance.Get();
    if (!game || !game->IsGameStarted || game->IsGameOver) return;
    // The pause button's active state tells which way to toggle, as Pause hides it and Resume
    // shows it. This method must keep running at time scale 0, or the keys could not resume.
    if (btn_Pause->gameObject().activeSelf())
        OnPauseButtonClick();
    else
        OnPlayButtonClick();
}

void GamePanel::Show() {
    PanelTools::SetVisible(*this, true);
    const GameManager* game = GameManager::Instance.Get();
    // The hint needs a best score of 0 or less and a player who has not moved. Without the last
    // test, a panel shown after the first move would bring the hint up when the PlayerMove that
    // hides it had already passed.
    PanelTools::SetVisible(*go_TapHint, game && game->GetBestScore() <= 0 && !game->PlayerIsMove);
}

void GamePanel::HideTapHint() {
    PanelTools::SetVisible(*go_TapHint, false);
}

void GamePanel::UpdateScoreText(int score) {
    txt_Score->SetText(std::to_string(score));
}

void GamePanel::UpdateDiamondText(int diamond) {
    txt_DiamondCount->SetText(std::to_string(diamond));
}

// The click sound belongs to the handler and not to Pause, which PauseLeftRun shares.
void GamePanel::OnPauseButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    Pause();
}

void GamePanel::OnPlayButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    Resume();
}

// Resume reverses every step made here, so a step added to one needs its counterpart in the other.
void GamePanel::Pause() {
    PanelTools::SetVisible(*btn_Play, true);
    PanelTools::SetVisible(*btn_Pause, false);
    PanelTools::SetVisible(*img_Paused, true);
    Time::SetTimeScale(0);
    GameManager::Instance->IsPause = true;
}

void GamePanel::Resume() {
    PanelTools::SetVisible(*btn_Play, false);
    PanelTools::SetVisible(*btn_Pause, true);
    PanelTools::SetVisible(*img_Paused, false);
    // The scale returns to 1, not to the value it had before the pause.
    Time::SetTimeScale(1);
    GameManager::Instance->IsPause = false;
}

void GamePanel::OnApplicationFocus(bool focused) {
    if (!focused) PauseLeftRun();
}

void GamePanel::OnApplicationPause(bool paused) {
    if (paused) PauseLeftRun();
}

// No click: nothing was pressed. Coming back resumes nothing either: the player finds the run as
// it was left, paused, and plays on when ready.
void GamePanel::PauseLeftRun() {
    const GameManager* game = GameManager::Instance.Get();
    // The IsPause test makes repeated calls harmless: when focus loss and application pause both
    // report the same departure, the second finds the run already paused and returns. The null
    // test has to come before the manager's fields are read.
    if (Application::headless() || !game || !game->IsGameStarted || game->IsGameOver || game->IsPause) return;
    Pause();
}

}  // namespace pellora
