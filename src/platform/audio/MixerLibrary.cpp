#include "platform/audio/MixerLibrary.h"

#include <mutex>

namespace pellora {

namespace {
struct Loaded {
    MixerLibrary functions{};
    bool ok = false;
    std::string error;
};

template <typename F>
bool Bind(void* library, const char* file, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!slot && error.empty()) error = std::string("no ") + name + " in the sound library " + file;
    return slot != nullptr;
}

Loaded Load(const char* file) {
    Loaded l;
    // Kept loaded for the rest of the process: its threads and callbacks may outlive any owner.
    void* library = SDL_LoadObject(file);
    if (!library) {
        // Most often the package that holds it is not installed: its name is what a player needs.
        l.error = std::string("cannot load the sound library ") + file + " (" + SDL_GetError() + ")";
        return l;
    }
    MixerLibrary& f = l.functions;
    l.ok = Bind(library, file, "Mix_Init", f.Init, l.error) &
           Bind(library, file, "Mix_Quit", f.Quit, l.error) &
           Bind(library, file, "Mix_OpenAudio", f.OpenAudio, l.error) &
           Bind(library, file, "Mix_CloseAudio", f.CloseAudio, l.error) &
           Bind(library, file, "Mix_AllocateChannels", f.AllocateChannels, l.error) &
           Bind(library, file, "Mix_PlayChannelTimed", f.PlayChannelTimed, l.error) &
           Bind(library, file, "Mix_Volume", f.Volume, l.error) &
           Bind(library, file, "Mix_Playing", f.Playing, l.error) &
           Bind(library, file, "Mix_HaltChannel", f.HaltChannel, l.error) &
           Bind(library, file, "Mix_LoadWAV_RW", f.LoadWAV_RW, l.error) &
           Bind(library, file, "Mix_FreeChunk", f.FreeChunk, l.error);
    return l;
}
}  // namespace

bool MixerLibrary::CanLoad(const char* file, std::string* error) {
    Loaded l = Load(file);
    if (!l.ok && error) *error = l.error;
    return l.ok;
}

const MixerLibrary* MixerLibrary::Get(std::string* error) {
    // Never destroyed: the sound thread may still use it while the program's statics go.
    static Loaded* loaded = nullptr;
    static std::once_flag once;
    std::call_once(once, [] { loaded = new Loaded(Load(kFile)); });
    if (!loaded->ok) {
        if (error) *error = loaded->error;
        return nullptr;
    }
    return &loaded->functions;
}

}  // namespace pellora
