#pragma once
// The service that verifies the SDK guest login. There is none in this system: the host stand-in
// gives its reply (HostSim's verification reply), a text whose character at index 10 is "1" when
// the login is verified.
#include <string>

namespace pellora {

class VerifyService {
public:
    static std::string Reply();
};

}  // namespace pellora
