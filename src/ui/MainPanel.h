#pragma once
// The main menu: start, and the row of shop, ranking, sound and reset buttons. It shows the
// selected skin on the shop button and the music state on the sound button, and announces the
// music state (IsMusicOn) once per scene load. On a restart load it hides at once and starts the HUD.
#include <memory>

#include "core/ManagerVars.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"

namespace pellora {

class MainPanel : public Behaviour {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void Show();
    void ChangeSkin(int skinIndex);
    void Sound();
    void OnStartButtonClick();
    void OnShopButtonClick();
    void OnRankButtonClick();
    void OnSoundButtonClick();
    void OnResetButtonClick();

    Handle<Button> btn_Start;
    Handle<Button> btn_Shop;
    Handle<Button> btn_Rank;
    Handle<Button> btn_Sound;
    Handle<Button> btn_Reset;
    std::shared_ptr<const ManagerVars> vars;
};

}  // namespace pellora
