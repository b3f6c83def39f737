#pragma once
// The host stand-in's login answers as set from the command line (--host-sim, PELLORA_HOST_SIM):
// comma-separated KEY=VALUE pairs, each key at most once.
//   checkLog=1|0|none     the answer to the login check ("1": a login exists; none: no answer ever)
//   login=1|0|none        the answer to a login ("1": logged in)
//   checkLogDelay=S       seconds before the check's answer (0 to 3600)
//   loginDelay=S          seconds before the login's answer
//   verify=TEXT           the verification service's reply to the SDK guest login (printable, no
//                         comma); it passes when its character at index 10 is "1", so verify=0
//                         fails every verification
// e.g. "checkLog=1,login=0,loginDelay=0.5". What is not named keeps the stand-in's default.
#include <cstddef>
#include <optional>
#include <string>

namespace pellora {

class HostSimAnswers {
public:
    static constexpr double kMaxDelaySeconds = 3600;
    static constexpr std::size_t kMaxVerifyReply = 256;

    // Empty when `text` is a good list of answers, else what is wrong with it.
    static std::string Check(const std::string& text);
    // Sets the answers; a list that Check refuses changes nothing and returns false.
    static bool Apply(const std::string& text);

private:
    struct Method {
        std::optional<std::string> answer;  // "1", "0" or "none"
        std::optional<double> delay;
    };
    struct Parsed {
        Method checkLog, login;
        std::optional<std::string> verifyReply;
    };
    static std::string Parse(const std::string& text, Parsed& out);
};

}  // namespace pellora
