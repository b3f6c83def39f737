// The data folder's lock in the browser: the page's Web Lock "pellora-data" (navigator.locks),
// asked for with ifAvailable by the pre-script before main and held for as long as the tab lives.
// Every tab of the page shares the one IndexedDB data folder, so a second tab finds the lock held
// and does not play, as a second copy on one folder does on the desktop.
#include "platform/engine/FolderLock.h"

#include <emscripten.h>

namespace pellora {

namespace {
std::filesystem::path g_Folder;

// 1 held, 0 held by another tab, -1 no Web Locks in this browser.
// clang-format off
EM_JS(int, pellora_lock_state, (), {
    const state = Module["pelloraDataLock"];
    return state === "held" ? 1 : state === "busy" ? 0 : -1;
});
// clang-format on
}  // namespace

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder) {
    switch (pellora_lock_state()) {
        case 1:
            g_Folder = folder;
            return {Outcome::Held, {}};
        case 0:
            EM_ASM({
                if (Module["onNotice"])
                    Module["onNotice"]("Pellora is already playing in another tab of this browser: play there, or close that tab and reload this one.");
            });
            return {Outcome::InUse, {}};
        default:
            return {Outcome::Unavailable, "this browser has no Web Locks (navigator.locks)"};
    }
}

const std::filesystem::path& FolderLock::held() {
    return g_Folder;
}

// The Web Lock goes with the tab.
void FolderLock::Release() {
    g_Folder.clear();
}

}  // namespace pellora
