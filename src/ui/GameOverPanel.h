#pragma once
// Closes a run: shows the score, the best score (with a badge for a new best) and the diamonds won,
// enters the score into the best scores and the diamonds into the saved total. Restart and home both
// reload the scene; GameData::IsAgainGame tells the new scene which one was chosen.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace pellora {

class GameOverPanel : public Behaviour {
public:
    // Assigned in the scene.
    Handle<Text> txt_Score;
    Handle<Text> txt_BestScore;
    Handle<Text> txt_AddDiamondCount;
    Handle<Button> btn_Restart;
    Handle<Button> btn_Rank;
    Handle<Button> btn_Home;
    Handle<Image> img_New;

    void Awake() override;
    void OnDestroy() override;

    template <typename D>
    static void Describe(D& d) {
        d.Field("txt_Score", &GameOverPanel::txt_Score);
        d.Field("txt_BestScore", &GameOverPanel::txt_BestScore);
        d.Field("txt_AddDiamondCount", &GameOverPanel::txt_AddDiamondCount);
        d.Field("btn_Restart", &GameOverPanel::btn_Restart);
        d.Field("btn_Rank", &GameOverPanel::btn_Rank);
        d.Field("btn_Home", &GameOverPanel::btn_Home);
        d.Field("img_New", &GameOverPanel::img_New);
    }

private:
    void Show();
    // The game-over interstitial's answer: nothing to do here.
    void OnLoseAdShowed(const std::string& placementName, int callbackType) {}
    void OnRestartButtonclick();
    void OnRankButtonClick();
    void OnHomeButtonClick();
};

}  // namespace pellora
