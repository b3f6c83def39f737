// Without a sound card, opening the device through ALSA says so in one warning: ALSA's own error
// lines go to the debug log, not to the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Debug.h"
#include "support/BoundedWait.h"
#include "support/TempDir.h"

namespace pellora::test {
namespace {

// Standard error of this process, caught in a file for the scope of a call.
std::string CaptureStderr(const std::filesystem::path& file, const std::function<void()>& run) {
    std::fflush(stderr);
    int saved = dup(2);
    FILE* f = std::fopen(file.c_str(), "w");
    dup2(fileno(f), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(f);
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NoSoundDevice, AlsaErrorsGoToTheDebugLogAndTheTerminalGetsAtMostOneLine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    TempDir dir;
    bool opened = false;
    std::vector<std::string> logged;
    Debug::SetSink([&](const std::string&, const std::string& message) { logged.push_back(message); });
    const std::string err = CaptureStderr(dir.path() / "stderr.txt", [&] {
        auto backend = MakeMixerAudioBackend();
        // Until the opening thread has finished (a generous count of turns).
        EXPECT_TRUE(WaitUntil([] { return AudioDevice::state() != AudioDevice::State::Opening; }));
        opened = AudioDevice::ready();
        backend->Update(0);  // reports a failure and passes ALSA's lines on
    });
    Debug::SetSink(nullptr);
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    if (opened) {
        EXPECT_EQ(err, "");  // a machine with sound: nothing to say
    } else {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("[warning] no sound device"), std::string::npos) << err;
        // What ALSA said is in the debug log, should anyone need it.
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                                [](const std::string& m) { return m.starts_with("ALSA "); }));
    }
}

}  // namespace
}  // namespace pellora::test
