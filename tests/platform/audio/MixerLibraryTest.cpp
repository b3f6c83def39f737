// SDL_mixer is loaded by name when the sound device opens; when it cannot be, the message names the
// library, so a player knows which package to install.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/MixerLibrary.h"

namespace pellora::test {
namespace {

TEST(MixerLibrary, ALibraryThatCannotBeLoadedOrLacksAFunctionIsNamedInTheReason) {
    std::string error;
    EXPECT_FALSE(MixerLibrary::CanLoad("libpellora-no-such-mixer.so.0", &error));
    EXPECT_TRUE(error.starts_with("cannot load the sound library libpellora-no-such-mixer.so.0 (")) << error;
    // A library that loads but is not SDL_mixer.
    error.clear();
    EXPECT_FALSE(MixerLibrary::CanLoad("libz.so.1", &error));
    EXPECT_EQ(error, "no Mix_Init in the sound library libz.so.1");
    // The one the program loads is there on a machine that builds it.
    error.clear();
    EXPECT_TRUE(MixerLibrary::CanLoad(MixerLibrary::kFile, &error)) << error;
    EXPECT_NE(MixerLibrary::Get(&error), nullptr) << error;
}

}  // namespace
}  // namespace pellora::test
