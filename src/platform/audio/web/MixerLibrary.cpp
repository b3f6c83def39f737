#include "platform/audio/MixerLibrary.h"

namespace pellora {

// The browser build links SDL_mixer (WAV only) into the program: there is nothing to load.
const MixerLibrary* MixerLibrary::Get(std::string*) {
    static const MixerLibrary functions{
        Mix_Init,   Mix_Quit,    Mix_OpenAudio,   Mix_CloseAudio, Mix_AllocateChannels, Mix_PlayChannelTimed,
        Mix_Volume, Mix_Playing, Mix_HaltChannel, Mix_LoadWAV_RW, Mix_FreeChunk};
    return &functions;
}

}  // namespace pellora
