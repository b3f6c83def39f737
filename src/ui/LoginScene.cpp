#include "ui/LoginScene.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "services/SDKMgr.h"
#include "services/ServicesReport.h"
#include "services/UserModel.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(LoginScene)

void LoginScene::Awake() {
    Screen::SetSleepTimeout(Screen::NeverSleep);
    loginBtn->onClick.AddListener(this, &LoginScene::OnLogicClick);
}

void LoginScene::Start() {
    SoundManager::Instance()->PlayBGM(kMusic);
}

void LoginScene::Update() {
    if (!img_ProgressFill) return;
    img_ProgressFill->anchorMax.x = std::clamp(target, 0.0f, 1.0f);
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
    SceneManager::LoadScene(kMainScene);
    SoundManager::Instance()->StopBGM();
}

}  // namespace pellora
