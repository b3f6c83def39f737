/*
 * Shows the stored volumes, the language and the fullscreen state as rows on a card and writes
 * each change straight to GameSettings. Awake finds the widgets, links the rows and the opening
 * button, and leaves the panel closed; Show opens it and calls Refresh to load the current values.
 * Volume changes arrive through the sliders' change events, language and fullscreen through
 * clicks, and Update routes Left and Right to the focused row.
 */
#include "ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "core/EventCenter.h"
#include "core/GameSettings.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Scene.h"
#include "platform/locale/Catalog.h"
#include "platform/render/Window.h"
#include "platform/widgets/FocusGroup.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/WidgetFind.h"
#include "ui/PanelAnimation.h"
#include "ui/PanelTools.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(SettingsPanel)

namespace {
// Turns a slider value into a whole percent, rounded rather than cut off: 0.426 gives 43, where a
// bare cast would give 42.
int Percent(float value) {
    return static_cast<int>(std::lround(value * 100.0f));
}
std::string PercentText(int percent) {
    return std::to_string(percent) + "%";
}
}  // namespace

const std::vector<std::string>& SettingsPanel::Languages() {
    static const std::vector<std::string> languages{"", "en", "zh", "zh-Hant"};
    return languages;
}

std::string SettingsPanel::LanguageName(const std::string& language) {
    // Each language by its own name, as a player looking for theirs would read it.
    if (language == "en") return "English";
    if (language == "zh") return "简体中文";
    if (language == "zh-Hant") return "繁體中文";
    // Reached for "" and also for a code that is not in Languages(), so an unknown stored value
    // reads as the system's choice.
    return N_("System");
}

void SettingsPanel::Awake() {
    img_Bg = WidgetFind::Child<Image>(*this, "bg");
    if (Transform* box = transform().Find("Card")) card = &box->gameObject();
    btn_Close = WidgetFind::Child<Button>(*this, "Card/btn_Close");
    btn_Close->onClick.AddListener(this, &SettingsPanel::OnCloseButtonClick);
    row_Music = WidgetFind::Child<Button>(*this, "Card/Music");
    row_Effects = WidgetFind::Child<Button>(*this, "Card/Effects");
    row_Language = WidgetFind::Child<Button>(*this, "Card/Language");
    row_Language->onClick.AddListener(Delegate<void()>::FromCallable([this] { StepLanguage(1); }));
    row_Fullscreen = WidgetFind::Child<Button>(*this, "Card/Fullscreen");
    row_Fullscreen->onClick.AddListener(this, &SettingsPanel::ToggleFullscreen);
    sld_Music = WidgetFind::Child<Slider>(*this, "Card/Music/Slider");
    sld_Effects = WidgetFind::Child<Slider>(*this, "Card/Effects/Slider");
    txt_Music = WidgetFind::Child<Text>(*this, "Card/Music/txt_Value");
    txt_Effects = WidgetFind::Child<Text>(*this, "Card/Effects/txt_Value");
    txt_Language = WidgetFind::Child<Text>(*this, "Card/Language/txt_Value");
    txt_Fullscreen = WidgetFind::Child<Text>(*this, "Card/Fullscreen/txt_Value");
    sld_Music->onValueChanged.Add(Delegate<void(float)>(this, &SettingsPanel::OnMusic));
    sld_Effects->onValueChanged.Add(Delegate<void(float)>(this, &SettingsPanel::OnEffects));
    if (GameObject* from = openFrom.empty() ? nullptr : gameObject().scene()->FindPath(openFrom))
        if (Button* button = from->GetComponent<Button>()) {
            opener = Handle<Button>(button);
            button->onClick.AddListener(this, &SettingsPanel::Show);
        }
    PanelAnimation::Hide(*img_Bg, card->transform());
    PanelTools::SetVisible(*this, false);
}

void SettingsPanel::OnDestroy() {
    if (Button* button = opener.Get()) button->onClick.RemoveListener(this, &SettingsPanel::Show);
}

void SettingsPanel::Show() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    PanelTools::SetVisible(*this, true);
    PanelAnimation::Open(*img_Bg, card->transform());
    Refresh();
}

void SettingsPanel::Refresh() {
    // Set quietly: the stored values are shown, not stored again.
    sld_Music->onValueChanged.Clear();
    sld_Effects->onValueChanged.Clear();
    sld_Music->SetValue(static_cast<float>(GameSettings::MusicVolume()) / 100.0f);
    sld_Effects->SetValue(static_cast<float>(GameSettings::EffectsVolume()) / 100.0f);
    // Clear dropped every listener on both sliders, not just this panel's, so these two must be
    // added back or dragging would no longer store anything. A listener added to the sliders
    // elsewhere would not survive a Refresh.
    sld_Music->onValueChanged.Add(Delegate<void(float)>(this, &SettingsPanel::OnMusic));
    sld_Effects->onValueChanged.Add(Delegate<void(float)>(this, &SettingsPanel::OnEffects));
    txt_Music->SetText(PercentText(GameSettings::MusicVolume()));
    txt_Effects->SetText(PercentText(GameSettings::EffectsVolume()));
    txt_Language->SetText(LanguageName(GameSettings::Language()));
    // F11 switches fullscreen too: the window says what it is.
    txt_Fullscreen->SetText(Window::fullscreen() ? N_("On") : N_("Off"));
}

void SettingsPanel::Update() {
    // Left and Right belong to the focused row while this panel is in front.
    if (FocusNavigator::FrontGroup() != gameObject().GetComponent<FocusGroup>()) return;
    const int across = FocusNavigator::AcrossThisFrame();
    if (across == 0) return;
    // The volume rows only move their slider; storing the value is left to OnMusic and OnEffects.
    // Fullscreen has two states, so either direction switches it.
    Button* focused = FocusNavigator::Focused();
    if (focused == row_Music.Get())
        sld_Music->Nudge(across);
    else if (focused == row_Effects.Get())
        sld_Effects->Nudge(across);
    else if (focused == row_Language.Get())
        StepLanguage(across);
    else if (focused == row_Fullscreen.Get())
        ToggleFullscreen();
}

void SettingsPanel::OnMusic(float value) {
    GameSettings::SetMusicVolume(Percent(value));
    // Read back from GameSettings, so the label shows the value that was kept rather than the one
    // asked for.
    txt_Music->SetText(PercentText(GameSettings::MusicVolume()));
}

void SettingsPanel::OnEffects(float value) {
    GameSettings::SetEffectsVolume(Percent(value));
    txt_Effects->SetText(PercentText(GameSettings::EffectsVolume()));
    // A click at the new volume, so the change is heard; one per tenth while dragging.
    const int tick = GameSettings::EffectsVolume() / 10;
    // Going from 69 to 70 changes the tick from 6 to 7 and clicks; 70 to 74 stays silent. The
    // field starts at -1, which no volume from 0 up can match, so the first change clicks too.
    if (tick != m_LastEffectsTick) {
        m_LastEffectsTick = tick;
        EventCenter::Broadcast(EventDefine::PlayClikAudio);
    }
}

void SettingsPanel::StepLanguage(int direction) {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    const auto& all = Languages();
    // A stored language missing from the list gives at = n, which the modulo below treats like
    // position 0: with four entries, a step forward from 4 lands on 1.
    const auto at = std::find(all.begin(), all.end(), GameSettings::Language()) - all.begin();
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    // The remainder of a negative number is negative in C++, hence the added n: stepping back from
    // 0 gives -1, then 3, the last entry. Forward from 3 gives 4 % 4 = 0.
    GameSettings::SetLanguage(all[static_cast<std::size_t>(((at + direction) % n + n) % n)]);
    Refresh();
}

void SettingsPanel::ToggleFullscreen() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    // Starts from the window's real state, not the stored setting, so the switch is still right
    // after F11 has changed the window.
    GameSettings::SetFullscreen(!Window::fullscreen());
    Refresh();
}

void SettingsPanel::OnCloseButtonClick() {
    EventCenter::Broadcast(EventDefine::PlayClikAudio);
    PanelAnimation::Close(*img_Bg, card->transform(), gameObject());
}

}  // namespace pellora
