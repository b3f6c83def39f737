#pragma once
// Asks whether to quit the game, opened by Escape or B on a screen with nowhere to go back to (the
// main menu, the login page). Yes ends the program as closing the window does; no, Escape or B
// close the dialog. askFrom: the scene path of the focus group whose back press opens it.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusGroup.h"
#include "platform/widgets/Image.h"

namespace pellora {

class QuitPanel : public Behaviour {
public:
    std::string askFrom;

    void Awake() override;
    void OnDestroy() override;
    void Show();

    template <typename D>
    static void Describe(D& d) {
        d.Field("askFrom", &QuitPanel::askFrom);
    }

private:
    void OnYesButtonClick();
    void OnNoButtonClick();

    Handle<Button> btn_Yes;
    Handle<Button> btn_No;
    Handle<Image> img_Bg;
    Handle<GameObject> dialog;
    Handle<FocusGroup> asker;
};

}  // namespace pellora
