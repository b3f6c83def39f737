#include "platform/engine/WorkerThreads.h"

namespace pellora {

bool WorkerThreads::Available() {
    return false;
}

}  // namespace pellora
