/*
 * Loads the main scene from a save that the test chooses, presses its buttons and reads back the
 * panels, the stored file and the bus events. A test fills a Saved, writes it with Save and then
 * calls Load; a Save made after Load changes only the file. Click and Play drive the engine frame
 * by frame, while At and the helpers built on it look up objects by their path under Canvas.
 * Recorded events share one list, so their order across different events can be checked, and
 * TearDown removes their listeners.
 */
#pragma once
// The main scene's interface on a headless 540x960 screen (canvas units are half a pixel): the
// fixture scene holds the game state, every panel and the click sound, with five skins priced
// 0, 100, 100, 250 and 500. Input goes through timed scripts, as a player's would.
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/serialization/GameDataFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "support/TempDir.h"
#include "ui/UiReport.h"

namespace pellora::test {

// The defaults match what the reset dialog writes: music on, no scores, 10 diamonds and only the
// first skin unlocked. The unlocked list has one entry for each of the five skins.
struct Saved {
    std::vector<std::int32_t> scores{0, 0, 0};
    std::int32_t diamonds = 10;
    std::int32_t skin = 0;
    std::vector<bool> unlocked{true, false, false, false, false};
    bool music = true;
};

class PanelSceneTest : public HeadlessRenderTest {
protected:
    PanelSceneTest() : HeadlessRenderTest("ui", 540, 960) {}
    // The data folder, the prefs and the restart flag are in place before the base class sets up,
    // so nothing it starts can see those of an earlier test.
    void SetUp() override {
        Application::SetPersistentDataPath(dataDir.path());
        PlayerPrefs::Open(dataDir.path());
        GameData::IsAgainGame = false;
        HeadlessRenderTest::SetUp();
    }
    // The recording listeners hold a pointer to this fixture, so they come off first. The time
    // scale is put back because a test may end while the game is paused, which would freeze the
    // next one.
    void TearDown() override {
        for (auto& remove : m_Removals) remove();
        HeadlessRenderTest::TearDown();
        EventCenter::Clear();
        GameData::IsAgainGame = false;
        Time::SetTimeScale(1);
        PlayerPrefs::Close();
    }

    void Save(const Saved& s) {
        GameData d;
        d.SetIsMusicOn(s.music);
        d.SetBestScoreArr(s.scores);
        d.SetDiamondCount(s.diamonds);
        d.SetSelectSkin(s.skin);
        d.SetSkinUnlocked(s.unlocked);
        GameDataFile::Write(GameDataFile::DefaultPath(), d);
    }
    // Reads the file again on each call, so it shows what the game has saved and not what it holds
    // in memory.
    GameData Stored() const { return GameDataFile::Read(GameDataFile::DefaultPath()); }

    void Load(bool again = false) {
        GameData::IsAgainGame = again;
        engine->LoadSceneNow("Main");
        Frames(1);
    }

    // Runs a script whose times count from now, until it is done, then `after` more frames.
    void Play(const std::string& lines, int after = 1) {
        std::istringstream in(lines);
        std::ostringstream shifted;
        // Six fixed decimals keep the times exact enough; the default format has six significant
        // digits and would turn 12.345678 into 12.3457. With the clock at 2.5, "0.1 click
        // btn_Close" becomes "2.600000 click btn_Close", where the space is the one left in front
        // of the rest of the line.
        shifted << std::fixed << std::setprecision(6);
        const double now = Time::unscaledTime();
        double t;
        std::string rest;
        while (in >> t && std::getline(in, rest)) shifted << (now + t) << rest << "\n";
        InputSystem::Current().SetScript(ScriptedInput::Parse(shifted.str(), "test script"));
        // The limit of 1000 frames ends the wait if a script never finishes.
        for (int guard = 0; guard < 1000 && !InputSystem::Current().script()->finished(); ++guard) Frames(1);
        Frames(after);
    }
    // Counts the errors of the latest script only, since each Play installs a new one.
    int ScriptErrors() const { return InputSystem::Current().script()->errorCount(); }
    void Click(const std::string& name, int after = 1) { Play("0 click " + name, after); }

    GameObject& At(const std::string& path) {
        GameObject* go = SceneManager::GetActiveScene().FindPath("Canvas/" + path);
        if (!go) throw std::runtime_error("no object at Canvas/" + path);
        return *go;
    }
    // True only if the object and all its parents are active, unlike activeSelf, which ignores a
    // hidden panel above it.
    bool Active(const std::string& path) { return At(path).activeInHierarchy(); }
    std::string TextAt(const std::string& path) { return At(path).GetComponent<Text>()->GetText(); }
    Image& ImageAt(const std::string& path) { return *At(path).GetComponent<Image>(); }
    nlohmann::ordered_json Visible() { return UiReport::Build()["visible"]; }
    GameManager& Game() { return *GameManager::Instance; }

    // Records the bus events a test cares about, in the order they arrive.
    void Record(EventDefine e, const std::string& as) {
        auto cb = CallBack<>::FromCallable([this, as] { events.push_back(as); });
        EventCenter::AddListener(e, cb);
        // The same callback object is kept for the removal, so that the bus can find the listener
        // that was added.
        m_Removals.push_back([e, cb] { EventCenter::RemoveListener(e, cb); });
    }
    template <typename T>
    void RecordArg(EventDefine e, const std::string& as) {
        // T has to be the argument type the event is broadcast with, and it must be printable to a
        // stream.
        auto cb = CallBack<T>::FromCallable([this, as](T v) {
            std::ostringstream o;
            // boolalpha writes a bool as a word, so a switch turned off is recorded as
            // "music:false" and not "music:0".
            o << std::boolalpha << as << ":" << v;
            events.push_back(o.str());
        });
        EventCenter::AddListener(e, cb);
        m_Removals.push_back([e, cb] { EventCenter::RemoveListener(e, cb); });
    }

    TempDir dataDir;
    std::vector<std::string> events;

private:
    std::vector<std::function<void()>> m_Removals;
};

}  // namespace pellora::test
