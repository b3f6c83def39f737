// The login scene as authored: one press enters "Main" on the desktop; on the simulated phone the
// progress bar follows the start-up and a granted login sets the login marks; the wait indicator
// and the no-network notice live with the SDK manager, across scene loads, until destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/android/DeviceSim.h"
#include "platform/android/HostSim.h"
#include "platform/android/UiThread.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Window.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/RectTransform.h"
#include "services/AndroidSDKBridge.h"
#include "services/SDKMgr.h"
#include "services/ServicesReport.h"
#include "services/UserModel.h"
#include "support/TempDir.h"
#include "tools/Dispatcher.h"
#include "tools/EventName.h"
#include "tools/Logw.h"
#include "tools/NotNetArgs.h"
#include "ui/LoginScene.h"
#include "ui/NotNetNotice.h"
#include "ui/WaitIndicator.h"

namespace pellora::test {
namespace {

// Runs the Login scene on a real engine, either as the desktop or as the simulated phone. The
// login state lives mostly in statics and singletons, so it is reset both before and after a test,
// and tests that loop over several starts clear what the next start would inherit.
class LoginSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(data.path());
        PlayerPrefs::Open(data.path());
        DeviceSim::Reset();
        AndroidSDKBridge::ResetState();
        SDKMgr::ResetStatics();
        ServicesReport::Reset();
        Logw::ResetStatics();
        Dispatcher::Instance().RemoveAllObserver();
        // The user model is a singleton that outlives a test, so marks set by an earlier login are
        // cleared by hand. This comes after the preferences are opened because two of the marks
        // are also kept there.
        UserModel& user = UserModel::Instance();
        user.FacebookLogined = false;
        user.SetHasEnteredGame(false);
        user.SetIsFacebookLoginRewarded(false);
    }
    void TearDown() override {
        engine.reset();
        Window::Close();
        // Work still queued on the simulated UI thread finishes before the simulated device is
        // switched off and reset.
        UiThread::WaitIdle();
        DeviceSim::Disable();
        DeviceSim::Reset();
        AndroidSDKBridge::ResetState();
        SDKMgr::ResetStatics();
        Dispatcher::Instance().RemoveAllObserver();
        // The log switch is global, so it is put back on for the tests that follow.
        Debug::SetLogEnabled(true);
        PlayerPrefs::Close();
    }
    void Start(bool phone) {
        // The phone is switched on before the engine and the scene exist, so their start-up
        // already sees it.
        if (phone) DeviceSim::Enable();
        Window::Open({540, 960, true});
        engine = std::make_unique<Engine>(Engine::Options{AssetsLocation::Folder(), 5});
        engine->LoadSceneNow("Login");
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
    }
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 0.6 s is 36 frames and 7.9 s is 474.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // The click is stamped with the present time, so it is due at once. The two frames it runs
    // count toward later timings, about 0.03 s.
    void Click(const std::string& button) {
        InputSystem::Current().SetScript(ScriptedInput::Parse(
            std::to_string(Time::unscaledTime()) + " click " + button + "\n", "test script"));
        Frames(2);
        EXPECT_EQ(InputSystem::Current().script()->errorCount(), 0) << button;
    }
    std::string Scene() { return SceneManager::GetActiveScene().name(); }
    // The part of the bar that is drawn, from 0 to 1, read from the right anchor of the fill. It
    // trails behind the value it eases toward.
    float Fill() {
        return SceneManager::GetActiveScene()
            .FindPath("Canvas/Progress/Fill")
            ->GetComponent<RectTransform>()
            ->anchorMax.x;
    }
    // The scene's own progress value, not the drawn one. The object found is used unchecked, so
    // call this only while the Login scene is loaded.
    float Target() { return Object::FindObjectOfType<LoginScene>()->target; }
    template <typename T>
    T& Service(const std::string& path) {
        // The services outlive scene changes and so are looked up among the engine's survivors,
        // not in the active scene. A missing path throws, which fails the test with the path in
        // the message. The reference holds only until the engine or the service is destroyed.
        GameObject* go = engine->survivors().FindPath(path);
        if (!go) throw std::runtime_error("no survivor at " + path);
        return *go->GetComponent<T>();
    }

    TempDir data;
    std::unique_ptr<Engine> engine;
};

TEST_F(LoginSceneTest, OnTheDesktopOnePressEntersMainWithoutTheLoginMarks) {
    Start(false);
    Click("btn_Login");
    EXPECT_EQ(Scene(), "Main");
    EXPECT_TRUE(PlayerPrefs::GetBool("UserModelHasEnteredGame"));
    EXPECT_FALSE(UserModel::Instance().FacebookLogined);
    EXPECT_FALSE(UserModel::Instance().IsFacebookLoginRewarded());
    ASSERT_NE(SDKMgr::Instacne, nullptr) << "the manager came along";
    const auto report = ServicesReport::Build();
    // Main is entered although no login was granted: the two are reported separately.
    EXPECT_EQ(report["login"],
              nlohmann::ordered_json::parse(R"({"result":false,"enteredMain":true,"endpoint":"none"})"));
    EXPECT_EQ(report["scenes"], nlohmann::ordered_json::parse(R"(["Login","Main"])"));
    // The single entry shows that the desktop's start-up never moves the scene's value past its
    // first step.
    EXPECT_EQ(report["progress"], nlohmann::ordered_json::parse("[0.15]"));
}

TEST_F(LoginSceneTest, OnThePhoneTheBarFollowsTheStartUpAndAGrantedLoginSetsTheMarks) {
    Start(true);
    EXPECT_FLOAT_EQ(Target(), 0.15f);
    Seconds(2.1);
    EXPECT_FLOAT_EQ(Target(), 0.65f);
    // The click itself runs two frames, well short of the host's half second, so the scene must
    // still be Login. The 36 frames that follow go past it.
    Click("btn_Login");
    EXPECT_EQ(Scene(), "Login") << "the host's login answers half a second later";
    Seconds(0.6);
    EXPECT_EQ(Scene(), "Main");
    EXPECT_TRUE(UserModel::Instance().FacebookLogined);
    EXPECT_TRUE(PlayerPrefs::GetBool("UserModelIsFacebookLoginRewarded"));
    EXPECT_TRUE(PlayerPrefs::GetBool("UserModelHasEnteredGame"));
}

TEST_F(LoginSceneTest, TheBarEasesTowardItsGoalAndShowsDoneOnTheDesktop) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        Start(phone);
        // On the phone the bar aims at the scene's value, which reaches 0.65 once the start-up is
        // through. On the desktop it aims at full, whatever that value is.
        const float goal = phone ? 0.65f : 1.0f;
        const float first = Fill();
        EXPECT_GT(first, 0.0f) << "moving from the first frame";
        EXPECT_LT(first, 0.15f) << "eased, not a jump";
        float last = first;
        // 240 frames are 4 s, enough for the phone's start-up of about two seconds and for the
        // easing after it. Equal readings are allowed, as the bar may rest at a step before the
        // next one is announced.
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            EXPECT_GE(Fill(), last) << "never goes back";
            EXPECT_LE(Fill(), goal) << "never passes its goal";
            last = Fill();
        }
        EXPECT_FLOAT_EQ(Fill(), goal) << "arrives";
        // On the desktop the scene's own value stays where it starts while the bar is drawn full.
        if (!phone) {
            EXPECT_FLOAT_EQ(Target(), 0.15f);
        }
        // The next pass starts the scene anew in the same test, so this one is taken down as in
        // TearDown, the engine before the window.
        engine.reset();
        Window::Close();
        DeviceSim::Disable();
        SDKMgr::ResetStatics();
    }
}

TEST_F(LoginSceneTest, EnterOrAControllersAPressesTheFocusedLoginButton) {
    for (const char* press : {"key Return", "pad a"}) {
        SCOPED_TRACE(press);
        Start(false);
        // Names no button, unlike Click: the press has to reach the login button through the focus
        // it already holds.
        auto pressNow = [&] {
            InputSystem::Current().SetScript(ScriptedInput::Parse(
                std::to_string(Time::unscaledTime()) + " " + press + "\n", "test script"));
            Frames(2);
        };
        // Not while the wait indicator covers the button, as it is out of the pointer's reach then.
        Dispatcher::Param show(1), hide(0);
        // A parameter of 1 shows the indicator and 0 hides it. The same press is made in both
        // states, so only the indicator can account for the different outcome.
        Dispatcher::Instance().Notify(EventName::UI_ShowOrHideWait, &show);
        pressNow();
        EXPECT_EQ(Scene(), "Login");
        Dispatcher::Instance().Notify(EventName::UI_ShowOrHideWait, &hide);
        pressNow();
        EXPECT_EQ(Scene(), "Main");
        engine.reset();
        Window::Close();
    }
}

TEST_F(LoginSceneTest, TheWaitIndicatorShowsWhileTheHostLoginIsPending) {
    Start(true);
    Seconds(2.1);
    // Fetched while Login is showing and still valid after Main loads, because the indicator hangs
    // under the SDK manager, which survives the change of scene.
    auto& wait = Service<WaitIndicator>("SDKMgr/ServiceCanvas/WaitIndicator");
    EXPECT_FALSE(wait.IsShowing());
    Click("btn_Login");
    ASSERT_EQ(Scene(), "Login");
    EXPECT_TRUE(wait.IsShowing()) << "the host has not answered yet";
    Seconds(0.6);
    ASSERT_EQ(Scene(), "Main");
    EXPECT_FALSE(wait.IsShowing()) << "hidden before the game shows";
}

TEST_F(LoginSceneTest, EscapeOrBOrTheDeadlineLeaveTheWaitForASilentHostBackToTheLoginButton) {
    for (const char* leave : {"key Escape", "pad b", "the deadline"}) {
        SCOPED_TRACE(leave);
        Start(true);
        // No answer at all, as opposed to a refusal: only the player or the deadline can end this
        // wait.
        HostSim::SetAnswer("login", std::nullopt);
        Seconds(2.1);
        auto& wait = Service<WaitIndicator>("SDKMgr/ServiceCanvas/WaitIndicator");
        Click("btn_Login");
        ASSERT_TRUE(wait.IsShowing());
        if (std::string(leave) == "the deadline") {
            // With the click's two frames this is 476 frames, about 7.93 s, just inside the
            // deadline. The 12 frames of the next 0.2 s make it 488, about 8.13 s, just past it.
            Seconds(7.9);
            EXPECT_TRUE(wait.IsShowing()) << "within the login check's 8 s";
            Seconds(0.2);
        } else {
            Seconds(1);
            InputSystem::Current().SetScript(ScriptedInput::Parse(
                std::to_string(Time::unscaledTime()) + " " + leave + "\n", "test script"));
            Frames(2);
        }
        EXPECT_FALSE(wait.IsShowing());
        EXPECT_EQ(Scene(), "Login");
        // The press that leaves the wait must be used up by it and not reach the scene as well.
        EXPECT_FALSE(SceneManager::GetActiveScene().FindPath("Canvas/QuitPanel")->activeInHierarchy())
            << "leaving the wait does not ask whether to quit";
        // An ASSERT, since the next line follows the pointer.
        ASSERT_NE(FocusNavigator::Focused(), nullptr);
        EXPECT_EQ(FocusNavigator::Focused()->gameObject().name(), "btn_Login") << "back on the login button";

        // It works again: the host now answers.
        HostSim::Reset();
        // Return and not a click, so the retry also depends on the focus having come back. The
        // abandoned login must not block the new one: the wait shows again and the answer leads to
        // Main.
        InputSystem::Current().SetScript(
            ScriptedInput::Parse(std::to_string(Time::unscaledTime()) + " key Return\n", "test script"));
        Frames(2);
        EXPECT_TRUE(wait.IsShowing());
        Seconds(0.6);
        EXPECT_EQ(Scene(), "Main");
        // The indicator dies with the engine, so each pass fetches its own reference.
        engine.reset();
        Window::Close();
        DeviceSim::Disable();
        DeviceSim::Reset();
        SDKMgr::ResetStatics();
    }
}

TEST_F(LoginSceneTest, AFailedSdkStartRetriesOnThePhoneAndWithoutAnSdkEntersTheGame) {
    Start(true);
    EXPECT_FLOAT_EQ(Target(), 0.15f);
    // Reports a failed start directly to the manager. One frame later the value is already at
    // 0.65, where an ordinary start is given 2.1 s in the other tests.
    SDKMgr::Instacne->OnInitCallBack(false);
    Frames(1);
    EXPECT_FLOAT_EQ(Target(), 0.65f) << "retried at once; the stand-in's start then succeeds";

    // The same failure now takes the other branch: with this flag set the manager enters the game
    // and does not retry.
    SDKMgr::noSdk = true;
    SDKMgr::Instacne->OnInitCallBack(false);
    Frames(1);
    EXPECT_EQ(Scene(), "Main") << "there is no \"MainMenu\" scene: the game's menu is in Main";
    // A third failure, reported when Main is already the active scene. The list of loaded scenes
    // must stay at two entries.
    SDKMgr::Instacne->OnInitCallBack(false);
    Frames(1);
    EXPECT_EQ(ServicesReport::Build()["scenes"], nlohmann::ordered_json::parse(R"(["Login","Main"])"))
        << "not reloaded once in the game";
}

TEST_F(LoginSceneTest, TheWaitIndicatorAndTheNoNetworkNoticeServeEveryScene) {
    Start(false);
    Click("btn_Login");
    ASSERT_EQ(Scene(), "Main");
    auto& wait = Service<WaitIndicator>("SDKMgr/ServiceCanvas/WaitIndicator");
    EXPECT_FALSE(wait.IsShowing());
    Dispatcher::Param show(1), hide(0);
    Dispatcher::Instance().Notify(EventName::UI_ShowOrHideWait, &show);
    EXPECT_TRUE(wait.IsShowing());
    Dispatcher::Instance().Notify(EventName::UI_ShowOrHideWait, &hide);
    EXPECT_FALSE(wait.IsShowing());

    auto& notice = Service<NotNetNotice>("SDKMgr/ServiceCanvas/NotNetNotice");
    int retries = 0, closes = 0;
    NotNetArgs args;
    // Both callbacks capture local counters by reference, so the notice may be pressed only while
    // this test's locals are alive.
    args.action = Delegate<void()>::FromCallable([&] { ++retries; });
    args.closeAction = Delegate<void()>::FromCallable([&] { ++closes; });
    Dispatcher::Instance().Notify(EventName::UI_NotNet, &args);
    EXPECT_TRUE(notice.IsShowing());
    Click("btn_NotNetRetry");
    EXPECT_FALSE(notice.IsShowing());
    EXPECT_EQ(retries, 1);
    // The same arguments open the notice a second time after it was dismissed. Close then runs its
    // own callback alone, which is why the retry count must still be 1.
    Dispatcher::Instance().Notify(EventName::UI_NotNet, &args);
    Click("btn_NotNetClose");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(retries, 1);

    // Destroying the manager takes the indicator and the notice under it along, and a frame is run
    // before the counts are read. The references `wait` and `notice` must not be used from here
    // on.
    Destroy(&Service<SDKMgr>("SDKMgr").gameObject());
    Frames(1);
    EXPECT_EQ(Dispatcher::Instance().ObserverCount(EventName::UI_ShowOrHideWait), 0u);
    EXPECT_EQ(Dispatcher::Instance().ObserverCount(EventName::UI_NotNet), 0u);
    // With an observer left behind, this would call into a destroyed widget.
    Dispatcher::Instance().Notify(EventName::UI_ShowOrHideWait, &show);  // reaches nobody
}

}  // namespace
}  // namespace pellora::test
