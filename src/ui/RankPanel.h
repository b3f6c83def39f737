#pragma once
// The three best scores, over the main menu or the game-over panel. Opens and closes with a fade of
// the dimming image (the close button's own image) and a scale of the score box, 0.3 s each.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace pellora {

class RankPanel : public Behaviour {
public:
    // One label per best score, in rank order; assigned in the scene.
    std::vector<Handle<Text>> txt_Scores;

    void Awake() override;
    void OnDestroy() override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("txt_Scores", &RankPanel::txt_Scores);
    }

private:
    void Show();
    void OnCloseButtonClick();

    Handle<Button> btn_Close;
    Handle<GameObject> go_ScoreList;
};

}  // namespace pellora
