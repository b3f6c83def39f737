/*
 * Routes the menu's buttons to the rest of the game through broadcasts and keeps two icons in step
 * with the saved settings. Awake subscribes and wires the buttons; Start then either leaves the
 * menu open or hands over to the HUD, and refreshes both icons in either case. Starting a run and
 * opening the shop hide this panel, while the ranking and reset dialogs open over it.
 * ShowMainPanel brings it back.
 */
#include "ui/MainPanel.h"

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/WidgetFind.h"
#include "ui/PanelTools.h"
#include "ui/UiReport.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(MainPanel)

void MainPanel::Awake() {
    vars = ManagerVars::GetManagerVars();
    EventCenter::AddListener(EventDefine::ShowMainPanel, CallBack<>(this, &MainPanel::Show));
    // The shop sends this while the menu is hidden, so the icon is already right when the menu
    // returns.
    EventCenter::AddListener(EventDefine::ChangeSkin, CallBack<int>(this, &MainPanel::ChangeSkin));
    Init();
    UiReport::Install();
}

void MainPanel::Init() {
    btn_Start = WidgetFind::Child<Button>(*this, "btn_Start");
    btn_Start->onClick.AddListener(this, &MainPanel::OnStartButtonClick);
    btn_Shop = WidgetFind::Child<Button>(*this, "Btns/btn_Shop");
    btn_Shop->onClick.AddListener(this, &MainPanel::OnShopButtonClick);
    btn_Rank = WidgetFind::Child<Button>(*this, "Btns/btn_Rank");
    btn_Rank->onClick.AddListener(this, &MainPanel::OnRankButtonClick);
    btn_Sound = WidgetFind::Child<Button>(*this, "Btns/btn_Sound");
    btn_Sound->onClick.AddListener(this, &MainPanel::OnSoundButtonClick);
    btn_Reset = WidgetFind::Child<Button>(*this, "Btns/btn_Reset");
    btn_Reset->onClick.AddListener(this, &MainPanel::OnResetButtonClick);
}

void MainPanel::Start() {
    // The broadcast needs the HUD to have subscribed in its own Awake, which is why it waits for
    // Start.
    if (GameData::IsAgainGame) {
        EventCenter::Broadcast(EventDefine::ShowGamePanel);
        PanelTools::SetVisible(*this, false);
    }
    // Done on a restart too: although the menu is hidden then, listeners of IsMusicOn still need
    // the saved state for this scene.
    Sound();
    ChangeSkin(GameManager::Instance->GetCurrentSelectedSkin());
}

void MainPanel::OnDestroy() {
    EventCenter::RemoveListener(EventDefine::ShowMainPanel, CallBack<>(this, &MainPanel::Show));
    EventCenter::RemoveListener(EventDefine::ChangeSkin, CallBack<int>(this, &MainPanel::ChangeSkin));
}

void MainPanel::Show() {
    PanelTools::SetVisible(*this, true);
}

void MainPanel::ChangeSkin(int skinIndex) {
    // The list is indexed by skin number. An index past the end throws, and so does a negative
    // one, since -1 becomes the largest size_t in the cast.
    PanelTools::ChildIcon(*btn_Shop).SetSprite(vars->skinSpriteList.at(static_cast<std::size_t>(skinIndex)));
}

void MainPanel::Sound() {
    // Read back from the manager instead of passed in, so Start and the sound button share one
    // path and the icon cannot differ from what is announced.
    const bool on = GameManager::Instance->GetIsMusicOn();
    PanelTools::ChildIcon(*btn_Sound).SetSprite(on ? vars->musicOn : vars->musicOff);
    EventCenter::Broadcast(EventDefine::IsMusicOn, on);
}

void MainPanel::OnStartButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    // Set before the broadcast, so whoever reacts to ShowGamePanel already finds the run started.
    GameManager::Instance->IsGameStarted = true;
    EventCenter::Broadcast(EventDefine::ShowGamePanel);
    PanelTools::SetVisible(*this, false);
}

void MainPanel::OnShopButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    EventCenter::Broadcast(EventDefine::ShowShopPanel);
    PanelTools::SetVisible(*this, false);
}

void MainPanel::OnRankButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    EventCenter::Broadcast(EventDefine::ShowRankPanel);
}

void MainPanel::OnSoundButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    GameManager& game = *GameManager::Instance;
    // The click sound was requested above, before the switch, so it is announced under the old
    // setting. Sound then reads the new value and passes it on.
    game.SetIsMusicOn(!game.GetIsMusicOn());
    Sound();
}

void MainPanel::OnResetButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    EventCenter::Broadcast(EventDefine::ShowResetPanel);
}

}  // namespace pellora
