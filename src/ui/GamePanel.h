#pragma once
// The HUD of a run: score, the run's diamonds, and pause/play. Pausing sets both halves together:
// the time scale (stops everything on game time) and IsPause (stops taps and scoring); while
// paused a dimming layer with a label lies over the game, under the HUD's own buttons. On a
// player's first runs (no best score yet) the two halves of the screen say where to tap, until
// the first tap of the run.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace pellora {

class GamePanel : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    // Escape (or a controller's Start or B) pauses and resumes a run, as the two buttons do.
    void Update() override;
    // A run left behind (the window loses the focus, is minimised or hidden) pauses as the pause
    // button pauses it; only the player resumes it. A headless run has no window to leave.
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void Init();
    void Show();
    void UpdateScoreText(int score);
    void UpdateDiamondText(int diamond);
    void OnPauseButtonClick();
    void OnPlayButtonClick();
    void Pause();
    void Resume();
    void PauseLeftRun();
    void HideTapHint();

    Handle<Button> btn_Pause;
    Handle<Button> btn_Play;
    Handle<Text> txt_Score;
    Handle<Text> txt_DiamondCount;
    Handle<Image> img_Paused;
    Handle<RectTransform> go_TapHint;
};

}  // namespace pellora
