/*
 * Hands a blocking GET to the process-wide network module.
 */
#include "platform/net/HttpTransfer.h"

#include "platform/net/HttpModule.h"

namespace pellora {

HttpTransferOutcome HttpTransfer::Get(const std::string& url, const HttpTransferLimits& limits) {
    // A failed load is kept, not retried.
    return HttpModule::Shared().Get(url, limits);
}

}  // namespace pellora
