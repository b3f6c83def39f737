#pragma once
// One GET on the calling thread, bounded in every way an untrusted server could stretch it: one
// deadline over connecting, the request, the headers and the body; caps on the bytes read for the
// headers and for the body; no redirects followed; anything but a 2xx reply is a failure. Made by
// the network module (HttpModule), loaded at the first transfer; without it, a connection error.
#include <chrono>
#include <cstddef>
#include <string>

namespace pellora {

struct HttpTransferLimits {
    std::chrono::steady_clock::time_point deadline;
    std::string caCertFile;  // HTTPS trust (PEM); empty: the system's
    // Bytes read from the connection up to the end of the headers (status line included).
    std::size_t maxHeaderBytes = 16 * 1024;
    // One line of the headers, its line break included: the HTTP reader's own limit, past which it
    // would give up with a bare read error. Longer lines fail the request as over the header cap.
    static constexpr std::size_t kMaxHeaderLineBytes = 8 * 1024;
    // Bytes of the decoded body.
    std::size_t maxBodyBytes = 64 * 1024;
};

struct HttpTransferOutcome {
    enum class Kind { Success, ConnectionError, ProtocolError, DataProcessingError };
    Kind kind = Kind::ConnectionError;
    int code = 0;  // the reply's status, 0 when none was read
    std::string body;
    std::string error;
};

class HttpTransfer {
public:
    static HttpTransferOutcome Get(const std::string& url, const HttpTransferLimits& limits);
};

}  // namespace pellora
