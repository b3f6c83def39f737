// The menu and the HUD: what a load shows, the sound switch, starting, pausing.
#include <SDL.h>

#include "audio/ClickAudio.h"
#include "core/ManagerVars.h"
#include "platform/audio/AudioSource.h"
#include "support/SdlMouse.h"
#include "ui/PanelTestSupport.h"

namespace pellora::test {
namespace {

// Checks the menu and the HUD from outside, the way a player or the desktop reaches them. A scene
// has to be loaded first; clicks, script lines or queued SDL window events then drive it, and
// frames run so that they take effect. The results are read back from several places at once: the
// visible panels, the game's flags, the time scale, the click sound's mute flag and the stored
// save. The listeners' strings collect in one shared list, which a test clears between two presses
// so that each expectation covers one press.
class MainAndGamePanelTest : public PanelSceneTest {
protected:
    // Looks the object up anew on each call, so a Load between two calls leaves no stale pointer.
    // The lookup is dereferenced directly, so a scene holding ClickAudio has to be loaded first.
    bool ClickMuted() { return GameObject::Find("ClickAudio")->GetComponent<AudioSource>()->mute(); }
};

TEST_F(MainAndGamePanelTest, ALoadShowsOnlyTheMenuOrOnARestartOnlyTheHud) {
    struct Case {
        bool again;
        bool music;
        const char* visible;
    };
    // Both flags flip between the cases. The restart case stores the music as off, so a load that
    // merely left the click source at an unmuted default would fail there.
    for (const Case& c : {Case{false, true, "MainPanel"}, Case{true, false, "GamePanel"}}) {
        SCOPED_TRACE(c.again ? "restart" : "first load");
        Saved s;
        s.music = c.music;
        Save(s);
        Load(c.again);
        EXPECT_EQ(Visible(), nlohmann::ordered_json::array({c.visible}));
        // activeSelf reads the button's own flag, so the pair can be checked in the first case
        // too, where the whole HUD is hidden.
        EXPECT_FALSE(At("GamePanel/btn_Play").activeSelf());
        EXPECT_TRUE(At("GamePanel/btn_Pause").activeSelf());
        EXPECT_EQ(ClickMuted(), !c.music) << "IsMusicOn is announced on every load";
        EXPECT_EQ(Game().IsGameStarted, c.again);
    }
}

TEST_F(MainAndGamePanelTest, TheSoundButtonClicksFirstThenSwitchesShowsBroadcastsAndSaves) {
    Load();
    auto vars = ManagerVars::GetManagerVars();
    RecordArg<bool>(EventDefine::IsMusicOn, "music");
    // The mute state is read at the moment the click is broadcast, so the recorded string shows
    // whether the click came before or after the switch. Turning off gives "click" because the
    // source is still audible then; turning on gives "click(muted)".
    auto click = CallBack<>::FromCallable([&] { events.push_back(ClickMuted() ? "click(muted)" : "click"); });
    EventCenter::AddListener(EventDefine::PlayClikAudio, click);

    Click("btn_Sound");
    EXPECT_EQ(events, (std::vector<std::string>{"click", "music:false"}));
    EXPECT_EQ(ImageAt("MainPanel/Btns/btn_Sound/Icon").sprite, vars->musicOff);
    EXPECT_FALSE(Stored().GetIsMusicOn());
    EXPECT_TRUE(ClickMuted());

    events.clear();
    Click("btn_Sound");
    EXPECT_EQ(events, (std::vector<std::string>{"click(muted)", "music:true"})) << "that click is silent";
    EXPECT_EQ(ImageAt("MainPanel/Btns/btn_Sound/Icon").sprite, vars->musicOn);
    EXPECT_TRUE(Stored().GetIsMusicOn());
    EXPECT_FALSE(ClickMuted());
    // The callable captures this test by reference, so it must not stay registered after the test.
    // It is kept in a variable because removal needs the same callback that was added.
    EventCenter::RemoveListener(EventDefine::PlayClikAudio, click);
}

TEST_F(MainAndGamePanelTest, StartHidesTheMenuAndPauseAndPlaySwapWithBothHalvesOfThePause) {
    Load();
    // The counter is static and may already be above zero, so only the difference from here on is
    // compared.
    const auto clicks = ClickAudio::RequestCount();
    Click("btn_Start");
    EXPECT_TRUE(Game().IsGameStarted);
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"GamePanel"}));

    struct Step {
        const char* button;
        float timeScale;
        bool paused;
    };
    // Order matters: btn_Play becomes active only after btn_Pause has been pressed. Each step
    // checks the time scale and the IsPause flag separately, as one could change without the
    // other.
    for (const Step& s : {Step{"btn_Pause", 0, true}, Step{"btn_Play", 1, false}}) {
        Click(s.button);
        EXPECT_EQ(Time::timeScale(), s.timeScale) << s.button;
        EXPECT_EQ(Game().IsPause, s.paused) << s.button;
        EXPECT_EQ(At("GamePanel/btn_Play").activeSelf(), s.paused);
        EXPECT_EQ(At("GamePanel/btn_Pause").activeSelf(), !s.paused);
        EXPECT_EQ(At("GamePanel/Paused").activeSelf(), s.paused) << "the dimming layer and its label";
    }
    // One request each for btn_Start, btn_Pause and btn_Play.
    EXPECT_EQ(ClickAudio::RequestCount() - clicks, 3u);

    // Escape does the same on the desktop.
    Play("0 key Escape");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Game().IsPause);
    EXPECT_TRUE(At("GamePanel/Paused").activeSelf());
    EXPECT_EQ(TextAt("GamePanel/Paused/txt_Paused"), "Paused");
    Play("0 key Escape");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Game().IsPause);
    EXPECT_FALSE(At("GamePanel/Paused").activeSelf());
}

// The window's own events, through SDL's queue as a window manager's arrive.
void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // value on failure, so anything but 1 would leave the checks that follow without their event.
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST_F(MainAndGamePanelTest, ARunLeftBehindPausesAsThePauseButtonDoesAndOnlyThePlayerResumesIt) {
    SdlEventQueue queue;
    // The window comes up as a window manager brings it: mapped, unmapped while it is taken in,
    // mapped again, then focused. None of that pauses the run it starts with.
    Load(true);
    for (Uint8 what :
         {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED})
        PushWindowEvent(what);
    // Pushing only queues the events; frames have to run before the check means anything.
    Frames(5);
    ASSERT_FALSE(Game().IsPause) << "a new window is not left behind";
    struct Case {
        const char* name;
        std::vector<Uint8> away, back;
    };
    // Losing the focus and being hidden must each pause on their own. Minimising delivers three
    // events within one frame, which together must leave the run in the same paused state.
    for (const Case& c :
         {Case{"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
          Case{"minimised",
               {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED},
               {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}},
          Case{"hidden", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN}}}) {
        SCOPED_TRACE(c.name);
        // A fresh run for each case, so that a pause left by the previous one cannot satisfy the
        // checks.
        Load(true);
        Frames(5);
        const auto clicks = ClickAudio::RequestCount();
        for (Uint8 what : c.away) PushWindowEvent(what);
        Frames(1);
        EXPECT_TRUE(Game().IsPause);
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_TRUE(At("GamePanel/Paused").activeSelf()) << "dimmed under its label";
        EXPECT_TRUE(At("GamePanel/btn_Play").activeSelf());
        EXPECT_FALSE(At("GamePanel/btn_Pause").activeSelf());
        EXPECT_EQ(ClickAudio::RequestCount(), clicks) << "nothing was pressed";

        for (Uint8 what : c.back) PushWindowEvent(what);
        // Thirty frames give a delayed resume time to show itself; one frame could miss it.
        Frames(30);
        EXPECT_TRUE(Game().IsPause) << "coming back resumes nothing";
        EXPECT_EQ(Time::timeScale(), 0);
        Click("btn_Play");
        EXPECT_FALSE(Game().IsPause) << "the player's play does";
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(At("GamePanel/Paused").activeSelf());
    }
}

TEST_F(MainAndGamePanelTest, LeavingTheWindowPausesNoMenuNoEndedRunAndNothingHeadless) {
    SdlEventQueue queue;
    // Sends a focus loss and a minimise together, so each state below is tried against both
    // triggers.
    auto leaveAndCome = [] {
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    };
    Load();
    leaveAndCome();
    Frames(1);
    EXPECT_FALSE(Game().IsPause) << "on the menu";
    // Undoes the minimise, so the next part does not begin with a window that was left.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);

    Load(true);
    // Load(true) has already started the run, so this flag alone separates the case from the one
    // that does pause.
    Game().IsGameOver = true;
    leaveAndCome();
    Frames(1);
    EXPECT_FALSE(Game().IsPause) << "a run that is over";
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);

    Application::SetHeadless(true);
    Load(true);
    leaveAndCome();
    Frames(1);
    // The headless flag is static and would carry over into later tests, so it is cleared as soon
    // as the frame has run.
    Application::SetHeadless(false);
    EXPECT_FALSE(Game().IsPause) << "headless";
    EXPECT_EQ(Time::timeScale(), 1);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // Lets the last restore event be handled here and not linger in the queue.
    Frames(1);
}

TEST_F(MainAndGamePanelTest, RankAndResetLeaveTheMenuShopAndStartHideIt) {
    Load();
    Click("btn_Rank", 30);
    // The comparison includes the order: the menu stays first in the list and the opened panel
    // follows it.
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel", "RankPanel"}));
    Click("btn_Close", 30);
    Click("btn_Reset", 30);
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"MainPanel", "ResetPanel"}));
    Click("btn_No", 30);
    Click("btn_Shop");
    EXPECT_EQ(Visible(), nlohmann::ordered_json::array({"ShopPanel"}));
}

TEST_F(MainAndGamePanelTest, TheHudShowsPlainDigitsWhetherOrNotItIsVisible) {
    Load();
    // Zero has to appear as "0" and not as an empty label, and 123 without padding or separators.
    // The menu is up during this, so the labels must take the values while the HUD is hidden.
    for (int score : {0, 123}) {
        EventCenter::Broadcast(EventDefine::UpdateScoreText, score);
        EventCenter::Broadcast(EventDefine::UpdateDiamondText, score);
        EXPECT_EQ(TextAt("GamePanel/txt_Score"), std::to_string(score));
        EXPECT_EQ(TextAt("GamePanel/Diamond/txt_DiamondCount"), std::to_string(score));
    }
    EXPECT_FALSE(Active("GamePanel"));
}

TEST_F(MainAndGamePanelTest, ScriptedClicksOnMissingOrCoveredButtonsAreCountedAndTheRunGoesOn) {
    Load();
    Click("btn_Rank", 30);
    Play("0 click btn_Nothing\n0 click btn_Start\n0.1 click btn_Close", 30);
    EXPECT_EQ(ScriptErrors(), 2) << "a name with no button, and the start button under the ranking";
    EXPECT_FALSE(Active("RankPanel")) << "the line after the errors still ran";
    // The menu still being up also shows that the covered start button did not start a run.
    EXPECT_TRUE(Active("MainPanel"));
}

}  // namespace
}  // namespace pellora::test
