#pragma once
// Asks whether all saved data should be reset. Yes restores the first-run defaults and reloads the
// scene (which opens on the menu); no closes the dialog.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace pellora {

class ResetPanel : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
    void OnYesButtonClick();
    void OnNoButtonClick();

    Handle<Button> btn_Yes;
    Handle<Button> btn_No;
    Handle<Image> img_Bg;
    Handle<GameObject> dialog;
};

}  // namespace pellora
