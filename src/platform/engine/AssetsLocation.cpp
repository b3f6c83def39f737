#include "platform/engine/AssetsLocation.h"

#include <SDL.h>

#include <cstdlib>

namespace pellora {

namespace {
bool IsInside(const std::filesystem::path& dir, const std::filesystem::path& root) {
    if (root.empty()) return false;
    auto rel = dir.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

std::filesystem::path Canonical(const std::filesystem::path& p) {
    std::error_code ec;
    auto c = std::filesystem::weakly_canonical(p, ec);
    if (ec) c = p;
    // SDL's base path ends in a separator; a folder compares by its name.
    if (!c.has_filename() && c.has_relative_path()) c = c.parent_path();
    return c;
}
}  // namespace

std::filesystem::path AssetsLocation::Resolve(const Inputs& in) {
    if (!in.variable.empty()) return in.variable;
    if (in.programDir.empty() || IsInside(in.programDir, in.buildDir)) return in.checkoutAssets;
    return (in.programDir / kInstalledFromProgram).lexically_normal();
}

AssetsLocation::Inputs AssetsLocation::Current() {
    Inputs in;
    if (const char* env = std::getenv(kVariable)) in.variable = env;
    // SDL reads /proc/self/exe, so a symbolic link to the program still finds its prefix.
    if (char* base = SDL_GetBasePath()) {
        in.programDir = Canonical(base);
        SDL_free(base);
    }
    in.buildDir = Canonical(PELLORA_BUILD_DIR);
    in.checkoutAssets = PELLORA_CHECKOUT_ASSETS;
    return in;
}

const std::filesystem::path& AssetsLocation::Folder() {
    static const std::filesystem::path folder = Resolve(Current());
    return folder;
}

}  // namespace pellora
