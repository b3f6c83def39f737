#pragma once
// The settings, opened by the main menu's gear (openFrom: the scene path of that button): music
// and effects volume on sliders, the language (the system's, English, Simplified or Traditional
// Chinese) and
// fullscreen. Every change is kept and applied at once. Keys and controller: Up and Down move
// between rows, Left and Right change the focused row's value, Enter or A steps the language or
// switches fullscreen, Escape or B closes.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace pellora {

class SettingsPanel : public Behaviour {
public:
    std::string openFrom;

    // The language choices in the order the row steps through them ("" is the system's).
    static const std::vector<std::string>& Languages();
    // What the language row shows for a choice.
    static std::string LanguageName(const std::string& language);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Show();

    template <typename D>
    static void Describe(D& d) {
        d.Field("openFrom", &SettingsPanel::openFrom);
    }

private:
    void OnCloseButtonClick();
    void OnMusic(float value);
    void OnEffects(float value);
    void StepLanguage(int direction);
    void ToggleFullscreen();
    void Refresh();

    Handle<Image> img_Bg;
    Handle<GameObject> card;
    Handle<Button> btn_Close;
    Handle<Button> row_Music, row_Effects, row_Language, row_Fullscreen;
    Handle<Slider> sld_Music, sld_Effects;
    Handle<Text> txt_Music, txt_Effects, txt_Language, txt_Fullscreen;
    Handle<Button> opener;
    int m_LastEffectsTick = -1;
};

}  // namespace pellora
