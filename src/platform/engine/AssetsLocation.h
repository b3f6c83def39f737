#pragma once
// Where the game's assets are read from, so that one program runs from its build folder, from any
// install prefix (a DESTDIR staging copy too) and with its assets somewhere else entirely.
#include <filesystem>
#include <string>

namespace pellora {

class AssetsLocation {
public:
    static constexpr const char* kVariable = "PELLORA_ASSETS";
    // The installed layout: bin/pellora beside share/pellora.
    static constexpr const char* kInstalledFromProgram = "../share/pellora";

    struct Inputs {
        std::string variable;                  // PELLORA_ASSETS; empty when unset
        std::filesystem::path programDir;      // the running program's folder; empty when unknown
        std::filesystem::path buildDir;        // the build folder the program was compiled in
        std::filesystem::path checkoutAssets;  // that build's source assets
    };

    // PELLORA_ASSETS when set; the checkout's assets for a program inside its build folder (or
    // whose folder is unknown); else share/pellora of the prefix the program is installed in.
    static std::filesystem::path Resolve(const Inputs& in);
    // This process's inputs: the environment, the program's folder, the build's folders.
    static Inputs Current();
    // The running program's assets folder, worked out once.
    static const std::filesystem::path& Folder();
};

}  // namespace pellora
