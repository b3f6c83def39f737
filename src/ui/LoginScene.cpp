#include "ui/LoginScene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/widgets/Image.h"
#include "services/SDKMgr.h"
#include "services/ServicesReport.h"
#include "services/UserModel.h"
#include "tools/Dispatcher.h"
#include "tools/EventName.h"
#include "ui/UiReport.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(LoginScene)

void LoginScene::Awake() {
    Screen::SetSleepTimeout(Screen::NeverSleep);
    loginBtn->onClick.AddListener(this, &LoginScene::OnLogicClick);
    // The login page is a screen of the interface too: its labels and language are reported.
    UiReport::Install();
}

void LoginScene::Start() {
    SoundManager::Instance()->PlayBGM(kMusic);
}

float LoginScene::ProgressGoal() const {
    return SDKMgr::IsWindows() ? 1.0f : std::clamp(target, 0.0f, 1.0f);
}

void LoginScene::Update() {
    // Escape or B leaves a wait for a host that does not answer, back to the login button.
    if (m_LoginWaitShown &&
        (Input::GetKeyDown(SDLK_ESCAPE) || Input::GetPadButtonDown(SDL_CONTROLLER_BUTTON_B)))
        SDKMgr::AbandonLogin("left by the player");
    ShowLoginWait(SDKMgr::loginProcessing && !SDKMgr::IsWindows());
    if (!img_ProgressFill) return;
    // Real time: the bar moves the same whatever the time scale.
    float& fill = img_ProgressFill->anchorMax.x;
    const float goal = ProgressGoal();
    const float step = 1.0f - std::exp(-progressEaseRate * static_cast<float>(Time::unscaledDeltaTime()));
    fill = std::abs(goal - fill) < 0.001f ? goal : fill + (goal - fill) * step;
}

void LoginScene::OnDestroy() {
    ShowLoginWait(false);
}

void LoginScene::ShowLoginWait(bool show) {
    if (show == m_LoginWaitShown) return;
    m_LoginWaitShown = show;
    Dispatcher::Param param(show ? 1 : 0);
    Dispatcher::Instance().Notify(EventName::UI_ShowOrHideWait, &param);
}

void LoginScene::ReleasePictures() {
    // The main scene is read while this one still exists; its full-screen background alone is
    // 8 MiB. This scene is never drawn again (the load comes before this frame's drawing), so its
    // pictures go now and the two scenes' pictures are never held together.
    for (GameObject* root : gameObject().scene()->roots())
        for (Image* image : root->GetComponentsInChildren<Image>(true)) image->SetSprite(nullptr);
    Resources::UnloadUnusedAssets();
}

void LoginScene::OnLogicClick() {
    // The manager keeps the last callback and may call it again on a late host answer, after this
    // scene is gone: the handle turns that call into nothing.
    Handle<LoginScene> self(this);
    SDKMgr::doLogin(SDKMgr::LoginDelegate::FromCallable([self](bool result) {
                        if (LoginScene* scene = self.Get()) scene->LoginCallback(result);
                    }),
                    true);
}

void LoginScene::LoginCallback(bool result) {
    ServicesReport::RecordLoginResult(result);
    UserModel& user = UserModel::Instance();
    if (result) {
        user.FacebookLogined = true;
        if (!user.IsFacebookLoginRewarded()) user.SetIsFacebookLoginRewarded(true);
    }
    user.SetHasEnteredGame(true);
    // The indicator lives on with the SDK manager: it must not follow the player into the game.
    ShowLoginWait(false);
    ReleasePictures();
    SceneManager::LoadScene(kMainScene);
    SoundManager::Instance()->StopBGM();
}

}  // namespace pellora
