#include "platform/android/VerifyService.h"

#include "platform/android/HostSim.h"

namespace pellora {

std::string VerifyService::Reply() {
    return HostSim::VerifyReply();
}

}  // namespace pellora
