// The sound device opens on a thread of its own; what is asked of it meanwhile (on SDL's dummy
// audio driver here) must come out right once it is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/AssetsLocation.h"
#include "support/BoundedWait.h"

namespace pellora {
namespace {

// Until the opening thread has finished (no timing is assumed; a generous count of turns).
void WaitForTheDevice() {
    ASSERT_TRUE(test::WaitUntil([] { return AudioDevice::state() != AudioDevice::State::Opening; }))
        << "the device never finished opening";
}
// Until every loop asked for has been read and started, frame by frame.
void WaitForTheLoops(AudioBackend& backend) {
    ASSERT_TRUE(test::WaitUntil([&] { return !backend.Waiting(); }, [&] { backend.Update(0); }))
        << "a loop's sound was never read";
}

TEST(MixerAudioBackend, LoopsAskedForWhileTheDeviceOpensStartWhenItIsOpenAndKeepTheirIds) {
    // ctest's environment for the tests carries only the first of its two SDL variables.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto music = AudioClip::FromFile(AssetsLocation::Folder() / "Resources/Audio/login.wav", "Audio/login");
    auto click = AudioClip::FromFile(AssetsLocation::Folder() / "Resources/Audio/button.wav", "Audio/button");
    auto backend = MakeMixerAudioBackend();
    int early = 0, stopped = 0, shot = 1;
    if (AudioDevice::state() == AudioDevice::State::Opening) {
        early = backend->Play(*music, 0.5f, true);
        stopped = backend->Play(*music, 0.5f, true);
        shot = backend->Play(*click, 1, false);  // would come late: not played
        EXPECT_NE(early, 0);
        EXPECT_TRUE(backend->IsPlaying(early));
        backend->Stop(stopped);
        EXPECT_FALSE(backend->IsPlaying(stopped));
        EXPECT_EQ(shot, 0);
    }
    WaitForTheDevice();
    ASSERT_EQ(AudioDevice::state(), AudioDevice::State::Open) << AudioDevice::TakeError();
    WaitForTheLoops(*backend);
    if (early) {
        EXPECT_TRUE(backend->IsPlaying(early));  // the same id, now a real voice
        EXPECT_FALSE(backend->IsPlaying(stopped));
        backend->SetVolume(early, 0.1f);
        backend->Stop(early);
        EXPECT_FALSE(backend->IsPlaying(early));
    }
    int now = backend->Play(*click, 1, false);
    EXPECT_GT(now, 0);
    EXPECT_TRUE(backend->IsPlaying(now));

    // Closed and opened again (a second engine), the device works as the first time. A loop asked
    // for once it is open answers at once and plays while its sound is still being read, with the
    // id it was given; a second loop of the same sound waits for the same reading.
    backend.reset();
    backend = MakeMixerAudioBackend();
    WaitForTheDevice();
    backend->Update(0);
    const int first = backend->Play(*music, 1, true);
    const int second = backend->Play(*music, 0.2f, true);
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(backend->IsPlaying(first));
    WaitForTheLoops(*backend);
    EXPECT_TRUE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    backend->Stop(first);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    // Read once, it starts at once from then on.
    EXPECT_GT(backend->Play(*music, 1, true), 0);
    EXPECT_FALSE(backend->Waiting());
    // Going away while a sound is being read waits for the reading, then closes the device.
    backend->Play(*AudioClip::FromFile(AssetsLocation::Folder() / "Resources/Audio/jump.wav", "Audio/jump"),
                  1, true);
    backend.reset();
    EXPECT_NE(AudioDevice::state(), AudioDevice::State::Open);
}

}  // namespace
}  // namespace pellora
