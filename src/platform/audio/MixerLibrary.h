#pragma once
// SDL_mixer, loaded when the sound device first opens rather than with the program: it brings some
// twenty libraries of its own (FluidSynth, JACK, GLib, the codecs), whose loading was a sizeable
// part of every start, and a headless run never plays a sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace pellora {

struct MixerLibrary {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*CloseAudio)();
    int (*AllocateChannels)(int channels);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*Volume)(int channel, int volume);
    int (*Playing)(int channel);
    int (*HaltChannel)(int channel);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
    void (*FreeChunk)(Mix_Chunk* chunk);

    // The library's file. Loaded by name, so no library names it to the package tools: the
    // package declares the one that holds it (libsdl2-mixer-2.0-0) itself.
    static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

    // The library, loaded on the first call (from any thread, once); null when it cannot be, with
    // the reason in `error` ("cannot load the sound library FILE (why)").
    static const MixerLibrary* Get(std::string* error = nullptr);
    // Whether `file` loads and holds every function, with the reason when not (the same words
    // as Get's); the library stays loaded.
    static bool CanLoad(const char* file, std::string* error);
};

}  // namespace pellora
