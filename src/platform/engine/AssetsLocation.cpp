/*
 * Resolve chooses the assets folder from its inputs alone, Current gathers those inputs from the
 * process, and Folder keeps the first answer.
 */
#include "platform/engine/AssetsLocation.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/engine/FolderPath.h"

namespace pellora {

std::filesystem::path AssetsLocation::Resolve(const Inputs& in) {
    if (!in.variable.empty()) return in.variable;
    if (in.programDir.empty() || FolderPath::IsInside(in.programDir, in.buildDir)) return in.checkoutAssets;
    // A program in /usr/bin gives /usr/share/pellora; the path is normalised as text, without
    // checking that the folder exists.
    return (in.programDir / kInstalledFromProgram).lexically_normal();
}

AssetsLocation::Inputs AssetsLocation::Current() {
    Inputs in;
    if (const char* env = std::getenv(kVariable)) in.variable = env;
    // SDL reads /proc/self/exe, so a symbolic link to the program still finds its prefix.
    if (char* base = SDL_GetBasePath()) {
        in.programDir = FolderPath::Canonical(base);
        SDL_free(base);
    }
    in.buildDir = FolderPath::Canonical(PELLORA_BUILD_DIR);
    in.checkoutAssets = PELLORA_CHECKOUT_ASSETS;
    return in;
}

const std::filesystem::path& AssetsLocation::Folder() {
    // Set on the first call, so changing the variable later has no effect.
    static const std::filesystem::path folder = Resolve(Current());
    return folder;
}

}  // namespace pellora
