#include "platform/android/HostSimAnswers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/android/HostSim.h"
#include "platform/engine/TextEscape.h"

namespace pellora {

namespace {
const char* const kKnownKeys = "checkLog, login, checkLogDelay, loginDelay, verify";

std::optional<double> Seconds(const std::string& text) {
    // Refuses signs, exponents, spaces, hexadecimal, inf and nan, which strtod itself would
    // accept.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The end check catches a second point: for 1.2.3 strtod stops after 1.2. A lone point
    // converts nothing and fails the same way.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    if (v < 0 || v > HostSimAnswers::kMaxDelaySeconds) return std::nullopt;
    return v;
}
}  // namespace

std::string HostSimAnswers::Parse(const std::string& text, Parsed& out) {
    const std::string usage =
        "expected KEY=VALUE pairs separated by commas (keys: " + std::string(kKnownKeys) +
        "), e.g. checkLog=1,login=0,loginDelay=0.5";
    if (text.empty()) return "empty; " + usage;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string pair = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::string quoted = "'" + TextEscape::Controls(pair) + "'";
        std::size_t eq = pair.find('=');
        if (pair.empty() || eq == std::string::npos || eq == 0) return quoted + " is not KEY=VALUE; " + usage;
        std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        if (key == "verify") {
            if (out.verifyReply) return key + " is given twice";
            if (value.size() > kMaxVerifyReply ||
                std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c > 0x7e; }))
                return quoted + ": a verification reply is up to " + std::to_string(kMaxVerifyReply) +
                       " printable characters";
            out.verifyReply = value;
            if (comma == std::string::npos) break;
            start = comma + 1;
            continue;
        }
        Method* method = nullptr;
        bool isDelay = false;
        if (key == "checkLog" || key == "checkLogDelay") method = &out.checkLog;
        if (key == "login" || key == "loginDelay") method = &out.login;
        if (!method) return "unknown key in " + quoted + " (keys: " + kKnownKeys + ")";
        isDelay = key.ends_with("Delay");
        if (isDelay) {
            if (method->delay) return key + " is given twice";
            method->delay = Seconds(value);
            if (!method->delay)
                return quoted + ": a delay is a number of seconds from 0 to " +
                       std::to_string(static_cast<int>(kMaxDelaySeconds));
        } else {
            if (method->answer) return key + " is given twice";
            if (value != "1" && value != "0" && value != "none")
                return quoted + ": an answer is 1, 0 or none";
            method->answer = value;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.checkLog.answer == "none" && out.checkLog.delay)
        return "checkLogDelay has no effect with checkLog=none";
    if (out.login.answer == "none" && out.login.delay) return "loginDelay has no effect with login=none";
    return "";
}

std::string HostSimAnswers::Check(const std::string& text) {
    Parsed parsed;
    return Parse(text, parsed);
}

bool HostSimAnswers::Apply(const std::string& text) {
    Parsed parsed;
    if (!Parse(text, parsed).empty()) return false;
    auto apply = [](const char* method, const char* message, const Method& m) {
        if (m.answer == "none") {
            HostSim::SetAnswer(method, std::nullopt);
            return;
        }
        std::optional<HostAnswer> answer = HostSim::AnswerFor(method);
        if (!answer) answer = HostAnswer{HostSim::kSdkManagerObject, message, "0", 0};
        if (m.answer) answer->text = *m.answer;
        if (m.delay) answer->delaySeconds = *m.delay;
        HostSim::SetAnswer(method, answer);
    };
    apply("checkLog", "CheckLoginCallback", parsed.checkLog);
    apply("login", "LoginCallback", parsed.login);
    if (parsed.verifyReply) HostSim::SetVerifyReply(*parsed.verifyReply);
    return true;
}

}  // namespace pellora
