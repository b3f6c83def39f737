#pragma once
// The first scene: one login button, the login music, and the start-up progress that the SDK
// manager writes while the host SDK starts. Whatever the login's outcome, its callback marks the
// player as having entered the game and loads "Main".
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"

namespace pellora {

class LoginScene : public Behaviour {
public:
    static constexpr const char* kMainScene = "Main";
    static constexpr const char* kMusic = "login";

    Handle<Button> loginBtn;
    // The progress bar's fill: its right anchor eases toward `target` (0..1 of the trough), or
    // toward 1 on the desktop, where no start-up steps follow.
    Handle<RectTransform> img_ProgressFill;
    // How fast the bar closes on its goal: the part of the gap left after one second is e^-rate.
    float progressEaseRate = 5;

    Vector3 startPos;
    Vector3 endPos;
    float timer = 0;
    bool canLoad = false;
    bool needUpdate = true;
    std::string userid;
    // Start-up progress: 0.15, 0.3, 0.45, 0.65 as the host SDK starts, logs in and is verified.
    float target = 0;
    float sdkInitTime = 0;
    float sdkLoginTime = 0;
    float veriflLoginTime = 0;
    float getInfoTime = 0;

    template <typename D>
    static void Describe(D& d) {
        d.Field("loginBtn", &LoginScene::loginBtn);
        d.Field("img_ProgressFill", &LoginScene::img_ProgressFill);
        d.Field("progressEaseRate", &LoginScene::progressEaseRate);
        d.Field("target", &LoginScene::target);
        d.Field("sdkInitTime", &LoginScene::sdkInitTime);
        d.Field("sdkLoginTime", &LoginScene::sdkLoginTime);
        d.Field("veriflLoginTime", &LoginScene::veriflLoginTime);
        d.Field("getInfoTime", &LoginScene::getInfoTime);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Where the bar is heading: 1 on the desktop, else the start-up's `target`.
    float ProgressGoal() const;

private:
    void OnLogicClick();
    void LoginCallback(bool result);
    void ReleasePictures();
    // The wait indicator shows while a login request waits for the host (never on the desktop,
    // where the answer comes at once).
    void ShowLoginWait(bool show);

    bool m_LoginWaitShown = false;
};

}  // namespace pellora
