// Scripted input through the frame loop: taps and keys land in the right frames and places.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

// What the pointer and the space key did in each frame, as a behaviour's Update sees it.
class InputProbe : public Behaviour {
public:
    // One snapshot per Update. The key flag holds GetKeyDown, so it marks the frame of the press
    // and not the time the key stays down, while held stays set for as long as the pointer button
    // is down.
    struct Frame {
        std::uint64_t frame;
        bool down, up, held, key;
        Vector2 position;
    };
    // Frame numbers count from 1 and the index from 0: the tests read frames[29] for frame 30.
    // That holds as long as the probe gets its first Update in frame 1.
    std::vector<Frame> frames;
    void Update() override {
        // The values are matched to Frame's fields by position. Four of them are bools, so
        // swapping two would still compile and quietly give the tests the wrong flag.
        frames.push_back({Time::frameCount(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                          Input::GetMouseButton(0), Input::GetKeyDown(SDLK_SPACE), Input::mousePosition()});
    }
    // The caller picks the flag by member pointer, as in &Frame::down, and gets back the numbers
    // of the frames where it was set, in the order they ran.
    std::vector<std::uint64_t> FramesWhere(bool Frame::*flag) const {
        std::vector<std::uint64_t> out;
        for (const auto& f : frames)
            if (f.*flag) out.push_back(f.frame);
        return out;
    }
};

// Runs scripts against a 1080 by 1920 screen with a probe in the scene, so a script's fractions
// turn into round pixel positions and its times into frame numbers.
class ScriptedInputTest : public test::EngineTest {
protected:
    ScriptedInputTest() : EngineTest("play") {}
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        // Created after the base set-up and before a test runs its first frame, so the probe's
        // record starts with the first frame.
        probe = GameObject::Create("Probe")->AddComponent<InputProbe>();
    }
    void TearDown() override {
        // The screen size outlives a test object, so it is put back before the base fixture is
        // torn down.
        Screen::SetSize(540, 960);
        EngineTest::TearDown();
    }
    // Set anew for each test by SetUp; the fixture only looks through this pointer and does not
    // delete it.
    InputProbe* probe = nullptr;
};

using Frames_ = std::vector<std::uint64_t>;

TEST_F(ScriptedInputTest, ATapIsPressedInOneFrameAndReleasedInTheNext) {
    // At 60 frames per second, 0.5 s is reached in frame 30.
    InputSystem::Current().SetScript(
        ScriptedInput::Parse("# two taps\n0.50 tap 0.75 0.60\n\n1.00 tap 0.25 0.5  # left\n"));
    Frames(90);
    // Times become frames at 60 per second: 0.50 s is frame 30 and 1.00 s is frame 60. Each
    // release follows one frame later, so the button counts as held only in the frame of its
    // press.
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::down), (Frames_{30, 60}));
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::up), (Frames_{31, 61}));
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::held), (Frames_{30, 60}));
    const auto& f = probe->frames[29];
    // 0.75 of 1080 is 810 and 0.60 of 1920 is 1152. Script positions share the pointer's origin at
    // the bottom left, so y is not flipped.
    EXPECT_EQ(f.position, (Vector2{810, 1152}));
    EXPECT_EQ(probe->frames.back().position, (Vector2{270, 960}));  // kept after the release
    EXPECT_TRUE(InputSystem::Current().script()->finished());
}

TEST_F(ScriptedInputTest, PressesAndReleasesNeverShareAFrameAndKeepTheirOrder) {
    // Down and up at the same time, then a tap in the same frame: one change per frame, in order.
    InputSystem::Current().SetScript(
        ScriptedInput::Parse("0.10 down 0.1 0.1\n0.10 up 0.2 0.2\n0.10 tap 0.3 0.3\n0.10 key Space\n0.50 "
                             "keydown Space\n0.60 keyup Space\n"));
    Frames(40);
    // 0.10 s is frame 6, where four lines fall due together. The down takes frame 6, the up frame
    // 7, the tap's press frame 8 and its release frame 9.
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::down), (Frames_{6, 8}));
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::up), (Frames_{7, 9}));
    // The key line waits behind the tap but may share frame 9 with the tap's release, since it
    // changes a different control. The later keydown at 0.50 s lands in frame 30.
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::key), (Frames_{9, 30}));
    // Index 6 is frame 7, the frame of the up: 0.2 of 1080 is 216 and 0.2 of 1920 is 384.
    EXPECT_EQ(probe->frames[6].position, (Vector2{216, 384}));  // the up moved the pointer first
}

TEST_F(ScriptedInputTest, ScriptsRunOnUnscaledTimeSoAPausedGameStillGetsItsTaps) {
    InputSystem::Current().SetScript(ScriptedInput::Parse("0.5 tap 0.5 0.5\n"));
    // With a scale of 0 the scaled clock stands still, so a script timed by it would not reach 0.5
    // s. The scale is shared state and is set back before the check.
    Time::SetTimeScale(0);
    Frames(31);
    Time::SetTimeScale(1);
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::down), (Frames_{30}));
}

TEST_F(ScriptedInputTest, MalformedLinesAreRejectedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The second argument of Parse is the name put before the line number. Blank lines count, so
    // the fault after a leading newline is reported at x:2. Most of the expected texts are only
    // the beginning of the message, as the check below looks for a part.
    for (const Case& c :
         {Case{"0.5 tap 0.5", "x:1: 'tap' takes x and y"}, Case{"\nabc tap 0.5 0.5", "x:2: expected a time"},
          Case{"-1 tap 0.5 0.5", "x:1: the time must not be negative"},
          Case{"0.5 jump", "x:1: unknown action 'jump'"},
          Case{"0.5 tap 1.5 0.5", "x:1: positions are fractions"},
          Case{"0.5 tap 0.5 0.5x", "x:1: expected a number"},
          Case{"0.5 key NoSuchKey", "x:1: unknown key name 'NoSuchKey'"}, Case{"0.5", "x:1: missing action"},
          Case{"0.5 click", "x:1: 'click' takes one object name"},
          Case{"0.5 click a b", "x:1: 'click' takes one object name"},
          Case{"0.5 frame", "x:1: 'frame' takes the frame's length"},
          Case{"0.5 frame 0", "x:1: a frame's length must be positive"},
          Case{"0.5 pad", "x:1: 'pad' takes one controller button name"},
          Case{"0.5 pad nosuch", "x:1: unknown controller button 'nosuch'"},
          Case{"0.5 wheel", "x:1: 'wheel' takes the number of steps"},
          Case{"0.5 wheel 1e6", "x:1: a wheel turn is at most 100 steps"},
          Case{"nan tap 0.5 0.5", "x:1: expected a time in seconds: 'nan' is not a number"},
          Case{"+-0 tap 0.5 0.5", "x:1: expected a time"}, Case{"0.5 tap +-1 0.5", "x:1: expected a number"},
          Case{"inf tap 0.5 0.5", "x:1: expected a time in seconds: 'inf' is not a finite number"},
          Case{"1e999 tap 0.5 0.5", "x:1: expected a time in seconds: '1e999' is not a finite number"},
          Case{"0.5 tap nan 0.5", "x:1: expected a number: 'nan' is not a number"},
          Case{"0 frame 0.016\n0 frame 1e9", "x:2: a frame's length must be at most 1 second, found '1e9'"},
          Case{"0 frame 1.000001", "x:1: a frame's length must be at most 1 second"},
          Case{"0 frame nan", "x:1: 'frame' takes the frame's length in seconds: 'nan' is not a number"},
          // Control bytes of a quoted line are escaped, so the message cannot drive the terminal.
          Case{"0.5 \x1B[2Jtap 0.5 0.5", "x:1: unknown action '\\x1B[2Jtap'"},
          Case{"0.5 click a\x07 b", "x:1: 'click' takes one object name"}}) {
        try {
            ScriptedInput::Parse(c.text, "x");
            // Reached only when the bad line was accepted. This records a failure and lets the
            // loop go on to the remaining cases.
            ADD_FAILURE() << c.text;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A file that cannot be read is an IOError, while bad text in a script is a FormatError, so
    // callers can tell the two apart.
    EXPECT_THROW(ScriptedInput::LoadFile("/nonexistent/input.txt"), IOError);
    // The bounds themselves are good.
    for (const char* text : {"0.5 tap 1 1", "0.5 tap 0 0", "+0.5 tap +1 +0", "0 frame 1"})
        EXPECT_NO_THROW(ScriptedInput::Parse(text, "x")) << text;
}

TEST_F(ScriptedInputTest, AByteOrderMarkIsSkippedAndAOneSecondFrameIsAFrame) {
    // The mark stands in a literal of its own because a hex escape takes in as many hex digits as
    // follow: joined up, the 0 of the next line would become part of \xBF.
    auto script = ScriptedInput::Parse(
        "\xEF\xBB\xBF"
        "0 frame 1\n0.5 tap 0.5 0.5\n",
        "x");
    EXPECT_EQ(script.frameLengths(), (std::vector<double>{1.0}));
    EXPECT_FALSE(script.finished());
    // Only at the start: elsewhere it is an unknown word.
    EXPECT_THROW(ScriptedInput::Parse("0 frame 1\n\xEF\xBB\xBF"
                                      "0.5 tap 0.5 0.5\n",
                                      "x"),
                 FormatError);
}

// Only regular files of a bounded size are read, and nothing that could block (a pipe without a
// writer) or never end (/dev/zero) is opened.
TEST_F(ScriptedInputTest, OnlyRegularFilesUpToTheLimitAreRead) {
    test::TempDir dir;
    const auto fifo = dir.path() / "fifo", big = dir.path() / "big.txt", good = dir.path() / "good.txt";
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a loader
    // that opened it before checking its type would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    { std::ofstream touch(big); }
    // One byte over the limit, made by setting the length so that the test need not write out 8
    // MiB.
    std::filesystem::resize_file(big, ScriptedInput::kMaxFileSize + 1);
    { std::ofstream(good) << "0.5 tap 0.5 0.5\n"; }
    // Exactly the limit is still a script: one tap, then blank lines.
    const auto full = dir.path() / "full.txt";
    {
        const std::string tap = "0.5 tap 0.5 0.5\n";
        // The tap line is 16 bytes, so 8388592 newlines bring the file to exactly 8388608. The
        // temporary stream closes at the end of the statement, so the file is complete before it
        // is loaded.
        std::ofstream(full) << tap << std::string(ScriptedInput::kMaxFileSize - tap.size(), '\n');
    }
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir.path(), "is a folder, not a file"},
        {big, "is 8388609 bytes; a script may hold at most 8388608 bytes (8 MiB)"},
    };
    for (const auto& c : cases) {
        // FileProblem returns the reason as text and LoadFile throws it, so each case is put to
        // both and must give the same words. An empty text means the file can be loaded.
        EXPECT_NE(ScriptedInput::FileProblem(c.file).find(c.reason), std::string::npos) << c.file;
        try {
            ScriptedInput::LoadFile(c.file);
            ADD_FAILURE() << c.file;
        } catch (const IOError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    for (const auto& file : {good, full}) {
        EXPECT_EQ(ScriptedInput::FileProblem(file), "") << file;
        // An unfinished script shows that the tap was really parsed, not just that loading did not
        // throw.
        EXPECT_FALSE(ScriptedInput::LoadFile(file).finished()) << file;
    }
}

TEST_F(ScriptedInputTest, FrameLengthsAreKeptInTimeOrderApartFromTheEvents) {
    auto script =
        ScriptedInput::Parse("0.2 frame 0.03\n0 frame 0.01\n0.1 frame 0.02\n0.1 tap 0.5 0.5\n", "x");
    // Sorted by the time on each line, not by place in the text: 0 s gives 0.01, 0.1 s gives 0.02
    // and 0.2 s gives 0.03.
    EXPECT_EQ(script.frameLengths(), (std::vector<double>{0.01, 0.02, 0.03}));
    EXPECT_FALSE(script.finished());  // the tap
    // Frame lengths are not events waiting to be delivered, so a script holding nothing else is
    // finished from the start.
    EXPECT_TRUE(ScriptedInput::Parse("0 frame 0.01\n", "x").finished());
}

TEST_F(ScriptedInputTest, SdlEventsFeedThePointerWithTheOriginAtTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 20;
    InputSystem::HandleEvent(e);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y down from the top, so 20 becomes 1920 - 20 = 1900.
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 1900}));
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    InputSystem::HandleEvent(e);
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger positions are fractions of the window, also from the top: 0.5 of 1080 is 540, and (1
    // - 0.25) of 1920 is 1440.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{540, 1440}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_THROW(Input::GetKey("NoSuchKey"), ArgumentError);
}

TEST_F(ScriptedInputTest, WheelLinesScrollForOneFrameAndEachLineNamesItsDevice) {
    InputSystem::Current().SetScript(ScriptedInput::Parse(
        "0.1 wheel -2\n0.2 key Space\n0.3 pad a\n0.4 tap 0.5 0.5\n0.5 wheel 1.5\n", "x"));
    std::vector<std::pair<std::uint64_t, float>> scrolled;
    std::vector<InputDevice> devices;
    EXPECT_EQ(Input::lastDevice(), InputDevice::Mouse) << "before any input, on the desktop";
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        if (Input::mouseScrollDelta().y != 0)
            scrolled.emplace_back(Time::frameCount(), Input::mouseScrollDelta().y);
        // Only changes are noted. The wheel line in frame 6 therefore adds nothing, as the mouse
        // was already the last device, and the scripted tap in frame 24 counts as touch.
        if (devices.empty() || devices.back() != Input::lastDevice()) devices.push_back(Input::lastDevice());
    }
    EXPECT_EQ(scrolled, (std::vector<std::pair<std::uint64_t, float>>{{6, -2.0f}, {30, 1.5f}}));
    EXPECT_EQ(devices,
              (std::vector<InputDevice>{InputDevice::Mouse, InputDevice::Keyboard, InputDevice::Controller,
                                        InputDevice::Touch, InputDevice::Mouse}));
}

TEST_F(ScriptedInputTest, PadLinesPressAVirtualControllerAndItsDpadTapsAHalfOfTheScreen) {
    // "a" is pressed for one frame; D-pad left and right also tap the left and right half, as the
    // arrow keys do, unless a menu takes them for its focus.
    InputSystem::Current().SetScript(
        ScriptedInput::Parse("0.1 pad a\n0.2 pad dpleft\n0.3 pad dpright\n", "x"));
    std::vector<std::uint64_t> aDown, aHeld;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        if (Input::GetPadButtonDown(SDL_CONTROLLER_BUTTON_A)) aDown.push_back(Time::frameCount());
        if (Input::GetPadButton(SDL_CONTROLLER_BUTTON_A)) aHeld.push_back(Time::frameCount());
    }
    EXPECT_EQ(aDown, (Frames_{6}));
    EXPECT_EQ(aHeld, (Frames_{6}));
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::down), (Frames_{12, 18}));
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::up), (Frames_{13, 19}));
    // The taps land in the middle of each half: a quarter of 1080 is 270, three quarters are 810,
    // and half of 1920 is 960.
    EXPECT_EQ(probe->frames[11].position, (Vector2{270, 960}));
    EXPECT_EQ(probe->frames[17].position, (Vector2{810, 960}));

    InputSystem::SetDirectionTaps(false);
    // Stamped with the present unscaled time, about 0.5 s after 30 frames, so the press falls due
    // within the three frames run below. With a later time the check would pass without any press
    // having happened.
    InputSystem::Current().SetScript(
        ScriptedInput::Parse(std::to_string(Time::unscaledTime()) + " pad dpleft\n", "x"));
    const auto before = probe->FramesWhere(&InputProbe::Frame::down).size();
    Frames(3);
    EXPECT_EQ(probe->FramesWhere(&InputProbe::Frame::down).size(), before)
        << "no tap while a menu has the focus";
    // The switch is shared by the whole input system, so it is turned on again for whatever runs
    // next.
    InputSystem::SetDirectionTaps(true);
    EXPECT_EQ(Input::PadButtonFromName("dpright"), SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_THROW(Input::PadButtonFromName("nosuch"), ArgumentError);
}

TEST_F(ScriptedInputTest, ControllerEventsFeedTheButtonsAndTheLeftStickActsAsTheDpad) {
    auto axis = [](SDL_GameControllerAxis which, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(which);
        // Scales -1 to 1 onto SDL's signed 16-bit range: -0.6 becomes -19660.
        e.caxis.value = static_cast<Sint16>(value * 32767);
        InputSystem::HandleEvent(e);
    };
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    InputSystem::HandleEvent(e);
    EXPECT_TRUE(Input::GetPadButtonDown(SDL_CONTROLLER_BUTTON_START));
    e.type = SDL_CONTROLLERBUTTONUP;
    InputSystem::HandleEvent(e);
    EXPECT_FALSE(Input::GetPadButton(SDL_CONTROLLER_BUTTON_START));

    struct Step {
        SDL_GameControllerAxis axis;
        float value;
        int held;  // the D-pad direction held after it, or -1
    };
    // The steps build on each other, as the stick keeps its state between them. A direction is
    // pressed somewhere between 0.4 and 0.6 but let go only below 0.4, so a stick resting near the
    // edge does not flicker. At -0.4 left is therefore not pressed at first, yet stays held after
    // -0.6.
    for (const Step& s :
         {Step{SDL_CONTROLLER_AXIS_LEFTX, -0.4f, -1},
          Step{SDL_CONTROLLER_AXIS_LEFTX, -0.6f, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
          Step{SDL_CONTROLLER_AXIS_LEFTX, -0.4f, SDL_CONTROLLER_BUTTON_DPAD_LEFT},  // not yet let go
          Step{SDL_CONTROLLER_AXIS_LEFTX, 0.4f, -1},  // over to the other side, short of a press
          Step{SDL_CONTROLLER_AXIS_LEFTX, -0.6f, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
          Step{SDL_CONTROLLER_AXIS_LEFTX, 0.7f, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},  // straight across
          Step{SDL_CONTROLLER_AXIS_LEFTX, 0.1f, -1},
          Step{SDL_CONTROLLER_AXIS_LEFTY, 0.8f, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
          Step{SDL_CONTROLLER_AXIS_LEFTY, 0, -1}}) {
        Frames(1);
        axis(s.axis, s.value);
        // Checking the four directions together also shows that the opposite one was let go, as
        // when the stick jumps from -0.6 to 0.7.
        for (int b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                      SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN})
            EXPECT_EQ(Input::GetPadButton(b), b == s.held) << s.value << " button " << b;
    }
}

}  // namespace
}  // namespace pellora
