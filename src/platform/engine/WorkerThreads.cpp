#include "platform/engine/WorkerThreads.h"

namespace pellora {

bool WorkerThreads::Available() {
    return true;
}

}  // namespace pellora
