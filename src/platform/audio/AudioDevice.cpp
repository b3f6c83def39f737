#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/audio/AlsaMessages.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/audio/SoundContext.h"
#include "platform/engine/WorkerThreads.h"

namespace pellora {

namespace {

// Plain data only: a detached thread may still run while the program's statics are destroyed.
struct DeviceState {
    std::mutex mutex;
    std::atomic<AudioDevice::State> state{AudioDevice::State::Closed};
    bool closeWhenOpen = false;
    std::string error;
};

DeviceState& D() {
    // Never destroyed, for the same reason.
    static DeviceState* d = new DeviceState;
    return *d;
}

// With the mutex held.
void CloseOpenDevice() {
    const MixerLibrary* mix = MixerLibrary::Get();
    // Channel -1 means all channels. The rest undoes OpenDevice in reverse order.
    mix->HaltChannel(-1);
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void OpenDevice() {
    std::string error;
    bool open = false;
    const MixerLibrary* mix = MixerLibrary::Get(&error);
    if (!mix) {
        // Not the device's fault: the message says which library is missing.
        error += ", playing without sound";
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound device, playing without sound: ") + SDL_GetError();
    } else {
        mix->Init(MIX_INIT_OGG);
        if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error = std::string("no sound device, playing without sound: ") + SDL_GetError();
            mix->Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            open = true;
        }
    }
    auto& d = D();
    std::lock_guard lock(d.mutex);
    if (open && d.closeWhenOpen) {
        CloseOpenDevice();
        open = false;
    }
    d.closeWhenOpen = false;
    d.error = error;
    d.state = open            ? AudioDevice::State::Open
              : error.empty() ? AudioDevice::State::Closed
                              : AudioDevice::State::Failed;
}

}  // namespace

void AudioDevice::OpenInBackground() {
    AlsaMessages::Catch();
    auto& d = D();
    std::unique_lock lock(d.mutex);
    if (d.state == State::Opening) {
        d.closeWhenOpen = false;
        return;
    }
    if (d.state == State::Open) return;
    d.state = State::Opening;
    d.error.clear();
    if (!WorkerThreads::Available()) {
        // No threads (the browser): the device opens at once, as there it waits for no hardware,
        // once the page has made its sound's context (until then, ready() looks again).
        lock.unlock();
        if (SoundContext::Ready()) OpenDevice();
        return;
    }
    // An SDL thread, so that what SDL keeps per thread (its error text) goes with it.
    SDL_Thread* thread = SDL_CreateThread(
        [](void*) {
            OpenDevice();
            return 0;
        },
        "pellora-sound", nullptr);
    if (!thread) {
        d.state = State::Failed;
        d.error = std::string("no sound: ") + SDL_GetError();
        return;
    }
    SDL_DetachThread(thread);
}

void AudioDevice::Close() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    if (d.state == State::Opening) {
        d.closeWhenOpen = true;
    } else if (d.state == State::Open) {
        CloseOpenDevice();
        d.state = State::Closed;
    }
}

bool AudioDevice::ready() {
    // Without threads nothing else opens a device left opening for the page's sound context.
    if (state() == State::Opening && !WorkerThreads::Available() && SoundContext::Ready()) OpenDevice();
    return state() == State::Open;
}

AudioDevice::State AudioDevice::state() {
    return D().state.load();
}

std::string AudioDevice::TakeError() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    // Swapping in an empty string makes each error reported once.
    return std::exchange(d.error, std::string());
}

}  // namespace pellora
