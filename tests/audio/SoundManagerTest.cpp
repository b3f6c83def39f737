// The sound manager on the silent backend, wrapped to count what reaches it, with the preference
// store in a temporary folder. The fixture's clips: Audio/login (2 s), Audio/effect (0.5 s).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/ResManager.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// Notes the clip name of each Play call and passes everything on to the silent backend, so voices
// start, stop and run out as they do there. The tests can thus tell a sound that was started again
// from one that simply kept playing.
class CountingBackend : public AudioBackend {
public:
    explicit CountingBackend(std::vector<std::string>& plays)
        : m_Plays(plays), m_Inner(MakeSilentAudioBackend()) {}
    int Play(const AudioClip& clip, float volume, bool loop) override {
        m_Plays.push_back(clip.name());
        return m_Inner->Play(clip, volume, loop);
    }
    void Stop(int voice) override { m_Inner->Stop(voice); }
    void SetVolume(int voice, float volume) override { m_Inner->SetVolume(voice, volume); }
    bool IsPlaying(int voice) const override { return m_Inner->IsPlaying(voice); }
    void Update(double now) override { m_Inner->Update(now); }

private:
    // Refers to the fixture's list, because the audio system takes ownership of the backend. The
    // list must outlive it.
    std::vector<std::string>& m_Plays;
    std::unique_ptr<AudioBackend> m_Inner;
};

class SoundManagerTest : public EngineTest {
protected:
    SoundManagerTest() : EngineTest("ui") {}
    // The base class comes first, as the backend is set on the engine it makes. The preference
    // store is opened before a test first asks for the manager, whose switches come from it. The
    // resource cache is a single shared instance, so clips loaded by an earlier test are dropped.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetPersistentDataPath(prefsDir.path());
        PlayerPrefs::Open(prefsDir.path());
        ResManager::Instance().UnLoadAll();
        engine->GetSystem<AudioSystem>()->SetBackend(std::make_unique<CountingBackend>(plays), true);
        Debug::SetSink([this](const std::string& level, const std::string& message) {
            if (level == "error") errors.push_back(message);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture goes away.
        Debug::SetSink({});
        EngineTest::TearDown();
        PlayerPrefs::Close();
    }

    TempDir prefsDir;
    std::vector<std::string> plays;
    std::vector<std::string> errors;
};

TEST_F(SoundManagerTest, SwitchesComeFromTheStoreAndDefaultToOn) {
    SoundManager& fresh = *SoundManager::Instance();
    EXPECT_TRUE(fresh.Sound());
    EXPECT_TRUE(fresh.Music());
    EXPECT_EQ(fresh.gameObject().name(), "SoundManager");
    EXPECT_FLOAT_EQ(fresh.BGMVolume(), 0.75f);
    EXPECT_TRUE(fresh.MusicSource().loop());
    EXPECT_FALSE(fresh.EffectSource().loop());

    fresh.SetSound(false);
    fresh.SetMusic(false);
    EXPECT_EQ(PlayerPrefs::GetString(SoundManager::kSoundKey), "false");
    EXPECT_EQ(PlayerPrefs::GetString(SoundManager::kMusicKey), "false");
    // A new manager has to be made after this, so the two false values it reports can only have
    // come from the store.
    Destroy(&fresh.gameObject());
    Frames(1);
    SoundManager& again = *SoundManager::Instance();
    EXPECT_FALSE(again.Sound());
    EXPECT_FALSE(again.Music());
}

TEST_F(SoundManagerTest, TheSameMusicIsNotRestartedButAClearedOneIs) {
    SoundManager& sm = *SoundManager::Instance();
    sm.PlayBGM("login");
    Frames(30);
    // The repeated call must leave the list of plays at one entry: the music it names is already
    // the current one.
    sm.PlayBGM("login");
    EXPECT_EQ(plays, std::vector<std::string>{"Audio/login"}) << "neither reloaded nor restarted";
    EXPECT_EQ(ResManager::Instance().CachedNames(), std::vector<std::string>{"Audio/login"}) << "loaded once";
    EXPECT_TRUE(sm.isBGMPlaying());

    sm.StopBGM();
    EXPECT_FALSE(sm.isBGMPlaying());
    EXPECT_EQ(sm.MusicSource().clip(), nullptr);
    // Stopping cleared the clip, so the same name no longer counts as current and reaches the
    // backend a second time.
    sm.PlayBGM("login");
    EXPECT_EQ(plays.size(), 2u) << "played again from the start";
    EXPECT_TRUE(sm.isBGMPlaying());

    SceneManager::LoadScene("Main");
    Frames(2);
    EXPECT_TRUE(sm.isBGMPlaying()) << "the manager and its music survive a scene load";
}

TEST_F(SoundManagerTest, MusicOffStopsAndClearsAndBlocksTheMusicUntilOnAgain) {
    SoundManager& sm = *SoundManager::Instance();
    sm.PlayBGM("login");
    sm.SetMusic(false);
    EXPECT_FALSE(sm.isBGMPlaying());
    EXPECT_EQ(sm.MusicSource().clip(), nullptr);
    sm.PlayBGM("login");
    // The call without a name is blocked as well. The count of 1 below is the play from before the
    // switch went off.
    sm.PlayBGM();
    EXPECT_FALSE(sm.isBGMPlaying());
    EXPECT_EQ(plays.size(), 1u);

    sm.SetMusic(true);
    sm.PlayBGM("login");
    EXPECT_TRUE(sm.isBGMPlaying());
    EXPECT_TRUE(sm.Sound()) << "the music switch leaves the sound switch alone";
}

TEST_F(SoundManagerTest, SoundOffStopsTheLoopAndSilencesEveryEffect) {
    SoundManager& sm = *SoundManager::Instance();
    sm.PlayLoopAuido("effect");
    ASSERT_TRUE(sm.EffectSource().isPlaying());
    EXPECT_TRUE(sm.EffectSource().loop());
    // Starts a one-shot on the first pooled source, separate from the looping effect source. It is
    // still sounding at the end of the test.
    sm.PlayAudio("effect");
    sm.SetSound(false);
    EXPECT_FALSE(sm.EffectSource().isPlaying());
    EXPECT_FALSE(sm.EffectSource().loop());

    // Taken after the switch is off, so the three play calls below must add nothing, whether
    // plain, positioned or looping.
    const size_t before = plays.size();
    sm.PlayAudio("effect");
    sm.PlayAudio("effect", {1, 2, 0});
    sm.PlayLoopAuido("effect");
    sm.StopAllAudio();
    EXPECT_EQ(plays.size(), before);
    // No frame has run since this effect began, so it cannot have ended by itself. Turning the
    // sound off stopped the loop but left this source playing.
    EXPECT_TRUE(sm.Pool().at(0)->isPlaying()) << "StopAllAudio does nothing while sound is off";
    sm.PlayBGM("login");
    EXPECT_TRUE(sm.isBGMPlaying()) << "the sound switch leaves the music alone";
}

TEST_F(SoundManagerTest, EffectSourcesAreReusedOnceQuietAndNeverDropped) {
    SoundManager& sm = *SoundManager::Instance();
    // No frame passes between the calls, so each finds the earlier sources busy and a new one is
    // added, up to three.
    for (int i = 0; i < 3; ++i) sm.PlayAudio("effect");
    ASSERT_EQ(sm.Pool().size(), 3u);
    for (const auto& source : sm.Pool()) {
        EXPECT_EQ(source->gameObject().name(), "Sound_");
        EXPECT_EQ(source->transform().parent(), &sm.transform());
        EXPECT_TRUE(source->isPlaying());
    }
    Frames(40);  // the 0.5 s clips are over
    // All three sources are quiet by now, and the first is taken again: source 0 plays, source 1
    // stays silent and the pool keeps its size.
    sm.PlayAudio("effect");
    EXPECT_EQ(sm.Pool().size(), 3u);
    EXPECT_TRUE(sm.Pool()[0]->isPlaying());
    EXPECT_FALSE(sm.Pool()[1]->isPlaying());

    sm.PlayAudio("effect", {3, 0, 0});
    EXPECT_EQ(sm.Pool().size(), 3u) << "a positioned effect uses a temporary source of its own";
    // The positioned effect is found by the name of its temporary object, which is not part of the
    // pool.
    EXPECT_NE(GameObject::Find("One shot audio"), nullptr);
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedAndDropped) {
    SoundManager& sm = *SoundManager::Instance();
    sm.PlayAudio("nope");
    sm.PlayAudio("nope", {0, 0, 0});
    sm.PlayLoopAuido("nope");
    sm.PlayBGM("nope");
    // One error per call, in call order. Only the plain PlayAudio puts the clip's path in front of
    // the message.
    EXPECT_EQ(errors, (std::vector<std::string>{"Audio/nope路径存在错误", "路径存在错误", "路径存在错误",
                                                "路径存在错误"}));
    // The missing clip is noticed before anything starts: the backend is not called and no pooled
    // source is made.
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(sm.Pool().empty());
}

}  // namespace
}  // namespace pellora::test
