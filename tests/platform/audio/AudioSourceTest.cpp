// Clips and sound sources on the silent backend: lengths from the files, playing times on
// unscaled time, overlapping one-shots, volume and mute on live voices, play-at-a-point.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace pellora {
namespace {

// The silent backend's timing, and the volume each voice was last given.
class VolumeProbe : public AudioBackend {
public:
    // Keeps the clock and the voice ids, so replacing the backend does not alter when sounds end.
    std::unique_ptr<AudioBackend> inner = MakeSilentAudioBackend();
    // Keyed by voice id. Stop leaves the entry in place, so the size counts the voices started,
    // not those still playing.
    std::map<int, float> volumes;
    // The id comes from the inner backend and is handed out unchanged, which lets Stop and
    // IsPlaying be forwarded without any translation.
    int Play(const AudioClip& clip, float volume, bool loop) override {
        int id = inner->Play(clip, volume, loop);
        volumes[id] = volume;
        return id;
    }
    void Stop(int voice) override { inner->Stop(voice); }
    // Recorded only, not forwarded: the tests read the volume from the map.
    void SetVolume(int voice, float volume) override { volumes[voice] = volume; }
    bool IsPlaying(int voice) const override { return inner->IsPlaying(voice); }
    void Update(double now) override { inner->Update(now); }
};

class AudioSourceTest : public test::EngineTest {
protected:
    AudioSourceTest() : EngineTest("play") {}
    void SetUp() override {
        EngineTest::SetUp();
        beep = Resources::Load<AudioClip>("Audio/beep");  // 0.25 s
        blip = Resources::Load<AudioClip>("Audio/blip");  // 0.1 s
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // clip.
        ASSERT_TRUE(beep && blip);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    std::shared_ptr<AudioClip> beep, blip;
    // A plain pointer to the component on the "Speaker" object; the fixture never deletes it.
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipsKnowTheirLengthFromTheFile) {
    EXPECT_TRUE(AudioSystem::Current().silent());
    EXPECT_EQ(beep->name(), "Audio/beep");
    EXPECT_FLOAT_EQ(beep->length(), 0.25f);
    EXPECT_EQ(beep->frequency(), 1000);
    EXPECT_EQ(beep->channels(), 1);
    // A missing resource gives an empty pointer, while FromFile on a missing path throws IOError,
    // as the end of this test shows.
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/none"));

    test::TempDir dir;
    // The header pages of an Ogg Vorbis file: 2 channels at 22050 Hz, last granule 33075 samples = 1.5 s.
    auto page = [](unsigned char type, std::uint64_t granule, int segments) {
        // The fixed part of an Ogg page header is 27 bytes. The serial number, sequence number and
        // checksum stay zero, so the reader has to accept a page without a valid checksum.
        std::vector<unsigned char> p(27, 0);
        std::memcpy(p.data(), "OggS", 4);
        p[5] = type;
        // The granule position is 64 bits, least significant byte first, in bytes 6 to 13.
        for (int i = 0; i < 8; ++i) p[6 + i] = static_cast<unsigned char>(granule >> (8 * i));
        p[26] = static_cast<unsigned char>(segments);
        return p;
    };
    // Type 2 marks the first page of the stream. It announces one segment, so one length byte
    // follows the header: 30, the size of the Vorbis identification packet.
    std::vector<unsigned char> ogg = page(2, 0, 1);
    ogg.push_back(30);
    // Packet type 1, "vorbis", a four-byte version, the channel count, then the rate, low byte
    // first: 0x22, 0x56 is 0x5622 = 22050.
    const unsigned char ident[] = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x22, 0x56, 0, 0};
    ogg.insert(ogg.end(), std::begin(ident), std::end(ident));
    // Fills the 16 bytes given up to the 30 that the segment table promised; the page would
    // otherwise end short.
    ogg.resize(ogg.size() + 30 - sizeof ident, 0);
    // Type 4 marks the last page. It has no segments, because only its granule matters for the
    // length: 33075 / 22050 = 1.5.
    auto last = page(4, 33075, 0);
    ogg.insert(ogg.end(), last.begin(), last.end());
    // The temporary stream is closed at the end of its statement, so the bytes are on disk before
    // the path is returned. Writing the same name again replaces the file.
    auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
        std::ofstream(dir.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return dir.path() / name;
    };
    auto clip = AudioClip::FromFile(write("music.ogg", ogg), "music");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);

    // WAV: the length from the data chunk's size, after chunks of any kind (odd ones padded); a
    // size left open counts the bytes that are there.
    auto chunk = [](const char* id, std::vector<unsigned char> body, std::uint32_t size) {
        // The size is passed apart from the body so that a header can claim something other than
        // what follows, as the open-size case does with 0xffffffff.
        std::vector<unsigned char> c(id, id + 4);
        for (int i = 0; i < 4; ++i) c.push_back(static_cast<unsigned char>(size >> (8 * i)));
        c.insert(c.end(), body.begin(), body.end());
        // The pad byte is not counted in the size: a LIST body of 3 bytes says 3 but takes up 4. A
        // reader that skipped only 3 would miss the next chunk by one byte.
        if (body.size() & 1) c.push_back(0);
        return c;
    };
    // 1 channel, 8000 Hz, 16-bit: 2 bytes a sample.
    const std::vector<unsigned char> fmt = {1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0};
    auto wav = [&](std::vector<std::vector<unsigned char>> chunks) {
        // The RIFF size is left at zero, so the lengths expected below cannot depend on it.
        std::vector<unsigned char> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        for (auto& c : chunks) w.insert(w.end(), c.begin(), c.end());
        return w;
    };
    const std::vector<unsigned char> samples(4000, 0);  // 2000 samples = 0.25 s
    struct WavCase {
        const char* what;
        std::vector<unsigned char> bytes;
        float length;
    } wavs[] = {
        {"plain", wav({chunk("fmt ", fmt, 16), chunk("data", samples, 4000)}), 0.25f},
        {"an odd chunk first",
         wav({chunk("LIST", {1, 2, 3}, 3), chunk("fmt ", fmt, 16), chunk("data", samples, 4000)}), 0.25f},
        {"size left open", wav({chunk("fmt ", fmt, 16), chunk("data", samples, 0xffffffffu)}), 0.25f},
    };
    for (const WavCase& c : wavs) {
        auto w = AudioClip::FromFile(write("sound.wav", c.bytes), "sound");
        EXPECT_EQ(w->channels(), 1) << c.what;
        EXPECT_EQ(w->frequency(), 8000) << c.what;
        EXPECT_FLOAT_EQ(w->length(), c.length) << c.what;
    }
    // The format chunk holds 4 of the usual 16 bytes, ending before the sample rate, and no data
    // chunk follows.
    EXPECT_THROW(AudioClip::FromFile(write("short.wav", wav({chunk("fmt ", {1, 0, 1, 0}, 4)})), "x"),
                 FormatError);

    // One input breaks off after a correct tag, the other is long enough but has no tag. Both are
    // tried under each extension.
    for (auto bad : {std::vector<unsigned char>{'R', 'I', 'F', 'F'}, std::vector<unsigned char>(40, 0)}) {
        EXPECT_THROW(AudioClip::FromFile(write("bad.wav", bad), "bad"), FormatError);
        EXPECT_THROW(AudioClip::FromFile(write("bad.ogg", bad), "bad"), FormatError);
    }
    EXPECT_THROW(AudioClip::FromFile(dir.path() / "missing.wav", "x"), IOError);
}

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOnUnscaledTimeAndLoopsUntilStopped) {
    source->SetClip(beep);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(0);  // sound does not pause with the game
    Frames(14);             // 0.233 s
    EXPECT_TRUE(source->isPlaying());
    Frames(1);  // 0.25 s
    EXPECT_FALSE(source->isPlaying());
    Time::SetTimeScale(1);

    source->SetLoop(true);
    source->Play();
    // Two seconds, eight times the length of the beep.
    Frames(120);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Looping is still on, so the sound could not have ended by itself before the next check.
    source->Play();
    source->gameObject().SetActive(false);  // deactivation stops it
    EXPECT_FALSE(source->isPlaying());
    source->SetPlayOnAwake(true);
    source->gameObject().SetActive(true);  // and play-on-awake starts it again
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndKeepTheSourcePlayingUntilTheLastEnds) {
    source->PlayOneShot(beep);
    Frames(3);
    source->PlayOneShot(blip);  // ends at 0.15 s, before the beep
    source->PlayOneShot(beep);  // ends at 0.3 s
    Frames(12);                 // 0.25 s: the first beep and the blip are over
    EXPECT_TRUE(source->isPlaying());
    Frames(3);  // 0.3 s
    EXPECT_FALSE(source->isPlaying());

    // Neither has run a frame, so only Stop can be what silences them.
    source->PlayOneShot(beep);
    source->PlayOneShot(blip);
    source->Stop();  // stops the one-shots too
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachEverySoundOfTheSource) {
    auto probe = std::make_unique<VolumeProbe>();
    // Taken before the move, since the audio system owns the probe afterwards. The backend is
    // replaced before anything plays, so the voices below get ids 1 and 2 from its fresh inner
    // backend.
    VolumeProbe* p = probe.get();
    AudioSystem::Current().SetBackend(std::move(probe), true);
    source->SetVolume(0.5f);
    source->SetClip(beep);
    source->SetLoop(true);
    source->Play();
    // The one-shot's own scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
    source->PlayOneShot(blip, 0.5f);
    // Must stop the test on failure: operator[] would add a missing voice with volume 0, and the
    // mute checks would then pass for no reason.
    ASSERT_EQ(p->volumes.size(), 2u);
    EXPECT_EQ(p->volumes[1], 0.5f);
    EXPECT_EQ(p->volumes[2], 0.25f);
    source->SetMute(true);
    EXPECT_EQ(p->volumes[1], 0.0f);
    EXPECT_EQ(p->volumes[2], 0.0f);
    EXPECT_TRUE(source->isPlaying());  // muted sounds still run
    source->SetMute(false);
    // With the source at 1, the one-shot returns to 1 * 0.5, which shows that its own scale
    // survived the mute.
    source->SetVolume(3);  // clamped
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(p->volumes[1], 1.0f);
    EXPECT_EQ(p->volumes[2], 0.5f);
}

TEST_F(AudioSourceTest, PlayClipAtPointUsesATemporaryObjectThatGoesWhenTheSoundEnds) {
    AudioSource::PlayClipAtPoint(blip, {1, 2, 0});
    GameObject* temp = GameObject::Find("One shot audio");
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->transform().position(), (Vector3{1, 2, 0}));
    EXPECT_TRUE(temp->GetComponent<AudioSource>()->isPlaying());
    // 0.083 s, still inside the blip's 0.1 s.
    Frames(5);
    EXPECT_TRUE(GameObject::Find("One shot audio"));
    // One frame past the end at 0.1 s, so the test does not demand that the object vanish on the
    // very frame the sound stops. It is looked up by name again because the old pointer may no
    // longer be valid.
    Frames(2);  // 0.117 s
    EXPECT_FALSE(GameObject::Find("One shot audio"));
}

}  // namespace
}  // namespace pellora
