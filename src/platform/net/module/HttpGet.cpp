// The network module (libpellora-http.so): the one GET the program makes, over cpp-httplib and
// OpenSSL. It is a module of its own, loaded at the first transfer (HttpModule): those libraries
// were a third of the dynamic linking at every start, with OpenSSL reading its configuration, and
// most runs make no transfer. Only its entry is exported.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <type_traits>

#include "platform/net/HttpModule.h"
#include "platform/net/HttpTransfer.h"

namespace pellora {

namespace {
using Clock = std::chrono::steady_clock;

// What the reader may still take from the connection, and why it stopped.
struct Budget {
    Clock::time_point deadline;
    std::size_t limit = 0;  // bytes the reader may take in all
    std::size_t used = 0;
    bool overCap = false;
    bool overDeadline = false;
    // While the headers are read: the length of the line so far, and whether one went over its cap.
    bool inHeaders = true;
    std::size_t lineBytes = 0;
    bool lineOverCap = false;
};

// The connection as the HTTP reader sees it: every wait is bounded by the request's deadline
// (a server trickling one byte at a time cannot stretch it), and reading stops at the budget's
// limit. httplib's own stream only bounds each single wait.
class BoundedStream : public httplib::Stream {
public:
    BoundedStream(int fd, SSL* ssl, Budget& budget) : m_Fd(fd), m_Ssl(ssl), m_Budget(budget) {}

    bool is_readable() const override { return m_Begin < m_End || Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }

    ssize_t read(char* ptr, std::size_t size) override {
        if (m_Budget.used >= m_Budget.limit) {
            m_Budget.overCap = true;
            return -1;
        }
        size = std::min(size, m_Budget.limit - m_Budget.used);
        if (m_Begin == m_End) {
            ssize_t n = Fill();
            if (n <= 0) return n;
            m_Begin = 0;
            m_End = static_cast<std::size_t>(n);
        }
        std::size_t n = std::min(size, m_End - m_Begin);
        std::memcpy(ptr, m_Buffer + m_Begin, n);
        m_Begin += n;
        m_Budget.used += n;
        if (m_Budget.inHeaders && !WithinLineCap(ptr, n)) return -1;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, std::size_t size) override {
        for (;;) {
            if (m_Ssl) {
                int n = SSL_write(m_Ssl, ptr, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
                if (n > 0) return n;
                if (!WaitForSsl(SSL_get_error(m_Ssl, n))) return -1;
            } else {
                ssize_t n = ::send(m_Fd, ptr, size, MSG_NOSIGNAL);
                if (n >= 0) return n;
                if (errno == EINTR) continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Wait(POLLOUT)) return -1;
            }
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        Address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        Address(::getsockname, ip, port);
    }
    socket_t socket() const override { return m_Fd; }

private:
    // Counts the header bytes just read into lines; false once a line is over its cap.
    bool WithinLineCap(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            if (++m_Budget.lineBytes > HttpTransferLimits::kMaxHeaderLineBytes) {
                m_Budget.lineOverCap = true;
                return false;
            }
            if (data[i] == '\n') m_Budget.lineBytes = 0;
        }
        return true;
    }

    ssize_t Fill() {
        for (;;) {
            if (m_Ssl) {
                int n = SSL_read(m_Ssl, m_Buffer, sizeof m_Buffer);
                if (n > 0) return n;
                int error = SSL_get_error(m_Ssl, n);
                if (error == SSL_ERROR_ZERO_RETURN) return 0;
                if (!WaitForSsl(error)) return -1;
            } else {
                ssize_t n = ::recv(m_Fd, m_Buffer, sizeof m_Buffer, 0);
                if (n >= 0) return n;
                if (errno == EINTR) continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Wait(POLLIN)) return -1;
            }
        }
    }

    bool WaitForSsl(int error) const {
        if (error == SSL_ERROR_WANT_READ) return Wait(POLLIN);
        if (error == SSL_ERROR_WANT_WRITE) return Wait(POLLOUT);
        return false;
    }

    // Until the socket is ready for `events` or the deadline has passed.
    bool Wait(short events) const {
        for (;;) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(m_Budget.deadline - Clock::now());
            if (left.count() <= 0) {
                m_Budget.overDeadline = true;
                return false;
            }
            pollfd p{m_Fd, events, 0};
            int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
            if (rc > 0) return true;
            if (rc < 0 && errno != EINTR) return false;
        }
    }

    void Address(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        ip.clear();
        port = 0;
        if (get(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
            port = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
            port = ntohs(a->sin6_port);
        }
        ip = text;
    }

    int m_Fd;
    SSL* m_Ssl;
    Budget& m_Budget;
    char m_Buffer[4096];
    std::size_t m_Begin = 0, m_End = 0;
};

bool RunBounded(int fd, SSL* ssl, Budget& budget, const std::function<bool(httplib::Stream&)>& callback) {
    // Every wait goes through poll with the deadline: the socket must never block on its own.
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    BoundedStream stream(fd, ssl, budget);
    return callback(stream);
}

// httplib's clients (plain and TLS) with their socket handling replaced by the bounded stream.
template <typename Base>
class Bounded : public Base {
public:
    Bounded(const std::string& host, int port, Budget& budget) : Base(host, port), m_Budget(budget) {}

private:
    static constexpr bool kTls = std::is_same_v<Base, httplib::SSLClient>;
    bool process_socket(const typename Base::Socket& socket,
                        std::function<bool(httplib::Stream&)> callback) override {
        SSL* ssl = kTls ? socket.ssl : nullptr;
        if (kTls && !ssl) return false;
        return RunBounded(socket.sock, ssl, m_Budget, callback);
    }
    Budget& m_Budget;
};

struct Target {
    bool https = false;
    std::string host;
    int port = 0;
    std::string path;
};

// scheme://host[:port][/path][?query]; a host may be an IPv6 literal in brackets.
std::string ParseUrl(const std::string& url, Target& t) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return "not an absolute URL: " + url;
    std::string scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return "unsupported scheme: " + scheme;
    t.https = scheme == "https";
    auto authorityStart = schemeEnd + 3;
    auto pathStart = url.find_first_of("/?#", authorityStart);
    std::string authority = url.substr(authorityStart, pathStart - authorityStart);
    t.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (auto hash = t.path.find('#'); hash != std::string::npos) t.path.erase(hash);
    if (t.path.empty() || t.path[0] != '/') t.path.insert(0, "/");
    if (authority.find('@') != std::string::npos) return "user names in URLs are not supported: " + url;
    std::string port;
    bool hasPort = false;
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) return "unclosed IPv6 address in " + url;
        t.host = authority.substr(1, close - 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') return "bad address in " + url;
        hasPort = !rest.empty();
        if (hasPort) port = rest.substr(1);
    } else {
        auto colon = authority.find(':');
        t.host = authority.substr(0, colon);
        hasPort = colon != std::string::npos;
        if (hasPort) port = authority.substr(colon + 1);
    }
    if (t.host.empty()) return "no host in " + url;
    t.port = t.https ? 443 : 80;
    if (hasPort) {
        bool digits =
            !port.empty() && port.size() <= 5 &&
            std::all_of(port.begin(), port.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535) return "bad port in " + url;
        t.port = std::stoi(port);
    }
    return "";
}

template <typename Duration>
void SetTimeouts(httplib::ClientImpl& client, Duration left) {
    client.set_connection_timeout(left);
    client.set_read_timeout(left);
    client.set_write_timeout(left);
}

HttpTransferOutcome Get(const std::string& url, const HttpTransferLimits& limits) {
    using Kind = HttpTransferOutcome::Kind;
    Target target;
    if (std::string bad = ParseUrl(url, target); !bad.empty()) return {Kind::ConnectionError, 0, {}, bad};
    auto left = std::chrono::ceil<std::chrono::milliseconds>(limits.deadline - Clock::now());
    if (left.count() <= 0) return {Kind::ConnectionError, 0, {}, "the request is over its deadline"};

    Budget budget;
    budget.deadline = limits.deadline;
    budget.limit = limits.maxHeaderBytes;
    std::unique_ptr<httplib::ClientImpl> client;
    if (target.https) {
        auto ssl = std::make_unique<Bounded<httplib::SSLClient>>(target.host, target.port, budget);
        ssl->enable_server_certificate_verification(true);
        if (!limits.caCertFile.empty()) ssl->set_ca_cert_path(limits.caCertFile.c_str());
        client = std::move(ssl);
    } else {
        client = std::make_unique<Bounded<httplib::ClientImpl>>(target.host, target.port, budget);
    }
    if (!client->is_valid()) return {Kind::ConnectionError, 0, {}, "cannot reach " + url};
    SetTimeouts(*client, left);
    client->set_follow_location(false);
    client->set_keep_alive(false);

    int status = 0;
    bool bodyOverCap = false;
    std::string body;
    httplib::Result reply = client->Get(
        target.path,
        [&](const httplib::Response& response) {
            status = response.status;
            // A redirect is not followed and, like every reply that is not a 2xx, fails the request.
            if (status < 200 || status > 299) return false;
            // Headers read: from here the body's budget, with room for chunk framing and trailers.
            budget.inHeaders = false;
            budget.limit = budget.used + 2 * limits.maxBodyBytes + limits.maxHeaderBytes;
            return true;
        },
        [&](const char* data, std::size_t length) {
            if (length > limits.maxBodyBytes - std::min(body.size(), limits.maxBodyBytes)) {
                bodyOverCap = true;
                return false;
            }
            body.append(data, length);
            return true;
        });

    if (budget.overDeadline || Clock::now() >= limits.deadline)
        return {Kind::ConnectionError, status, {}, "the request is over its deadline"};
    if (bodyOverCap)
        return {Kind::DataProcessingError,
                status,
                {},
                "the reply body is over " + std::to_string(limits.maxBodyBytes) + " bytes"};
    if (budget.lineOverCap)
        return {Kind::DataProcessingError,
                status,
                {},
                "a reply header line is over " + std::to_string(HttpTransferLimits::kMaxHeaderLineBytes) +
                    " bytes"};
    if (budget.overCap)
        return {Kind::DataProcessingError,
                status,
                {},
                status == 0 ? "the reply headers are over " + std::to_string(limits.maxHeaderBytes) + " bytes"
                            : "the reply is over its size limit"};
    if (status != 0 && (status < 200 || status > 299))
        return {Kind::ProtocolError, status, {}, "HTTP status " + std::to_string(status)};
    if (!reply) return {Kind::ConnectionError, status, {}, httplib::to_string(reply.error())};
    return {Kind::Success, reply->status, std::move(body), {}};
}
}  // namespace

}  // namespace pellora

// Nothing leaves the module as an exception: the program calls it through a plain C entry.
extern "C" __attribute__((visibility("default"))) void pellora_http_get(
    const std::string* url, const pellora::HttpTransferLimits* limits, pellora::HttpTransferOutcome* out) {
    static_assert(std::is_same_v<decltype(&pellora_http_get), pellora::HttpModule::Entry>);
    using Kind = pellora::HttpTransferOutcome::Kind;
    try {
        *out = pellora::Get(*url, *limits);
    } catch (const std::exception& e) {
        *out = {Kind::ConnectionError, 0, {}, e.what()};
    } catch (...) {
        *out = {Kind::ConnectionError, 0, {}, "the transfer failed"};
    }
}
