#include "platform/audio/MixerLibrary.h"

namespace pellora {

namespace {
// Every sound of the game is recorded at this rate.
constexpr int kSoundsRate = 22050;

// The page's sound runs at the browser's rate (48,000 Hz, say), and a mixer at another rate than
// its sounds converts each one as it is read: for the music, some 100 ms of one frame on a
// desktop, four times that on a phone. So the mixer runs at the sounds' own rate, reads them as
// they are, and SDL's device converts the mix to the browser's rate as it plays, a buffer at a
// time. A sound at another rate is still converted as it is read. The buffer keeps the size asked
// for: it is the browser's buffer too, and a smaller one would call the page's main thread for
// sound twice as often.
int OpenAtSoundsRate(int, Uint16 format, int channels, int chunkSize) {
    return Mix_OpenAudioDevice(kSoundsRate, format, channels, chunkSize, nullptr,
                               SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
}
}  // namespace

// The browser build links SDL_mixer (WAV only) into the program: there is nothing to load.
const MixerLibrary* MixerLibrary::Get(std::string*) {
    static const MixerLibrary functions{
        Mix_Init,   Mix_Quit,    OpenAtSoundsRate, Mix_CloseAudio, Mix_AllocateChannels, Mix_PlayChannelTimed,
        Mix_Volume, Mix_Playing, Mix_HaltChannel,  Mix_LoadWAV_RW, Mix_FreeChunk};
    return &functions;
}

}  // namespace pellora
