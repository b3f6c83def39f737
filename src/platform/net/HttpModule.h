#pragma once
// The network module (libpellora-http.so: cpp-httplib and OpenSSL), loaded at the first transfer
// rather than with the program: those libraries were a third of the dynamic linking of every
// start, with OpenSSL reading its configuration, and most runs make no transfer.
//
// It is found from the program's own location only, never from the current folder or a variable
// a file elsewhere could use to slip in other code: the build folder's module for a program inside
// its build folder, else the one in lib/ARCH/pellora of the prefix the program is installed in
// (bin/pellora, or games/pellora in the Debian package, beside lib/).
#include <filesystem>
#include <string>

#include "platform/net/HttpTransfer.h"

namespace pellora {

class HttpModule {
public:
    static constexpr const char* kFile = "libpellora-http.so";
    // The module's one export: one bounded GET, as HttpTransfer::Get.
    static constexpr const char* kEntryName = "pellora_http_get";
    using Entry = void (*)(const std::string* url, const HttpTransferLimits* limits,
                           HttpTransferOutcome* out);

    struct Inputs {
        std::filesystem::path programDir;   // the running program's folder; empty when unknown
        std::filesystem::path buildDir;     // the build folder the program was compiled in
        std::filesystem::path builtModule;  // the module that build makes
        // The installed module's folder from an installed program's ("../lib/ARCH/pellora").
        std::filesystem::path installedFromProgram;
    };
    // The module's file; empty when the program's folder is unknown.
    static std::filesystem::path Resolve(const Inputs& in);
    // This process's inputs: the program's resolved folder and the build's paths.
    static Inputs Current();

    // A module loaded from one file, or why it could not be.
    class Loaded {
    public:
        // A transfer through the module; without one, a connection error saying why.
        HttpTransferOutcome Get(const std::string& url, const HttpTransferLimits& limits) const;
        bool ok() const { return m_Entry != nullptr; }
        // "cannot load the network module FILE (why)"; empty when loaded.
        const std::string& error() const { return m_Error; }

    private:
        friend class HttpModule;
        Entry m_Entry = nullptr;
        std::string m_Error;
    };
    // Loads `file` (kept loaded for the rest of the process: a transfer's worker may outlive
    // anything that would unload it).
    static Loaded Load(const std::filesystem::path& file);
    // This program's module, loaded on the first call (from any thread, once).
    static const Loaded& Shared();
    // The shared module's error the first time it is asked for after loading failed, else empty:
    // so the reason is logged once, however many transfers fail for it.
    static std::string TakeErrorToLog();
};

}  // namespace pellora
