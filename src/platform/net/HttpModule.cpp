#include "platform/net/HttpModule.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <system_error>

#include "platform/engine/FolderPath.h"

namespace pellora {

std::filesystem::path HttpModule::Resolve(const Inputs& in) {
    if (in.programDir.empty()) return {};
    if (FolderPath::IsInside(in.programDir, in.buildDir)) return in.builtModule;
    return (in.programDir / in.installedFromProgram / kFile).lexically_normal();
}

HttpModule::Inputs HttpModule::Current() {
    Inputs in;
    // The kernel's link to the running file: a symbolic link to the program still finds its prefix.
    std::error_code ec;
    auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && program.is_absolute()) in.programDir = program.parent_path();
    in.buildDir = FolderPath::Canonical(PELLORA_BUILD_DIR);
    in.builtModule = PELLORA_HTTP_MODULE_BUILT;
    in.installedFromProgram = PELLORA_HTTP_MODULE_FROM_PROGRAM;
    return in;
}

HttpModule::Loaded HttpModule::Load(const std::filesystem::path& file) {
    Loaded l;
    const std::string what = "cannot load the network module " + file.string();
    if (file.empty()) {
        l.m_Error = "cannot load the network module: the program's folder is unknown";
        return l;
    }
    // Never closed, see the header.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        l.m_Error = what + " (" + (why ? why : "unknown error") + ")";
        return l;
    }
    l.m_Entry = reinterpret_cast<Entry>(::dlsym(library, kEntryName));
    if (!l.m_Entry) l.m_Error = what + " (it has no " + kEntryName + ")";
    return l;
}

HttpTransferOutcome HttpModule::Loaded::Get(const std::string& url, const HttpTransferLimits& limits) const {
    if (!m_Entry) return {HttpTransferOutcome::Kind::ConnectionError, 0, {}, m_Error};
    HttpTransferOutcome out;
    m_Entry(&url, &limits, &out);
    return out;
}

namespace {
// Never destroyed: a transfer's worker may still use it while the program's statics go.
std::atomic<const HttpModule::Loaded*> g_Shared{nullptr};
std::once_flag g_Once;
std::atomic<bool> g_ErrorLogged{false};
}  // namespace

const HttpModule::Loaded& HttpModule::Shared() {
    std::call_once(g_Once,
                   [] { g_Shared.store(new Loaded(Load(Resolve(Current()))), std::memory_order_release); });
    return *g_Shared.load(std::memory_order_acquire);
}

std::string HttpModule::TakeErrorToLog() {
    // Only once the module has been asked for: a run without transfers loads nothing.
    const Loaded* shared = g_Shared.load(std::memory_order_acquire);
    if (!shared || shared->ok() || g_ErrorLogged.exchange(true)) return {};
    return shared->error();
}

}  // namespace pellora
