/*
 * Fills a table of SDL_mixer function pointers at run time and shares it with the whole process.
 * The first Get runs Load, which opens the library and has Bind look up each name. The outcome is
 * kept either way, so a failed load is not tried again and later calls return null with the same
 * reason.
 */
#include "platform/audio/MixerLibrary.h"

#include <mutex>

namespace pellora {

namespace {
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary functions{};
    bool ok = false;
    std::string error;
};

template <typename F>
bool Bind(void* library, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    // Only the first missing name is kept; later failures leave the message as it is.
    if (!slot && error.empty()) error = std::string("no ") + name + " in " + kLibrary;
    return slot != nullptr;
}

Loaded Load() {
    Loaded l;
    // Kept loaded for the rest of the process: its threads and callbacks may outlive any owner.
    void* library = SDL_LoadObject(kLibrary);
    if (!library) {
        l.error = std::string("cannot load ") + kLibrary + ": " + SDL_GetError();
        return l;
    }
    MixerLibrary& f = l.functions;
    // The single & does not short-circuit, so each slot is looked up even after a failure, and one
    // missing function makes the whole table unusable.
    l.ok = Bind(library, "Mix_Init", f.Init, l.error) & Bind(library, "Mix_Quit", f.Quit, l.error) &
           Bind(library, "Mix_OpenAudio", f.OpenAudio, l.error) &
           Bind(library, "Mix_CloseAudio", f.CloseAudio, l.error) &
           Bind(library, "Mix_AllocateChannels", f.AllocateChannels, l.error) &
           Bind(library, "Mix_PlayChannelTimed", f.PlayChannelTimed, l.error) &
           Bind(library, "Mix_Volume", f.Volume, l.error) & Bind(library, "Mix_Playing", f.Playing, l.error) &
           Bind(library, "Mix_HaltChannel", f.HaltChannel, l.error) &
           Bind(library, "Mix_LoadWAV_RW", f.LoadWAV_RW, l.error) &
           Bind(library, "Mix_FreeChunk", f.FreeChunk, l.error);
    return l;
}
}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* error) {
    // Never destroyed: the sound thread may still use it while the program's statics go.
    static Loaded* loaded = nullptr;
    static std::once_flag once;
    // Threads arriving during the load wait here until it is done, so the reads below need no
    // lock.
    std::call_once(once, [] { loaded = new Loaded(Load()); });
    if (!loaded->ok) {
        if (error) *error = loaded->error;
        return nullptr;
    }
    return &loaded->functions;
}

}  // namespace pellora
