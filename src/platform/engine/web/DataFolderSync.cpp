#include "platform/engine/DataFolderSync.h"

#include <emscripten.h>

namespace pellora {

// The pre-script's copy to IndexedDB (one at a time; a flush asked for meanwhile runs after it).
void DataFolderSync::Flush() {
    EM_ASM(if (Module["pelloraFlushData"]) Module["pelloraFlushData"]());
}

}  // namespace pellora
