#pragma once
// A loopback server that hands each connection, one after another, to a function of the test that
// writes raw bytes: replies no HTTP library would send (endless headers, a body without end, a
// reply that trickles). The function should return when Send fails or `stopping` turns true; the
// destructor sets it, cuts the open connection and joins.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "support/SilentServer.h"

namespace pellora::test {

class RawServer {
public:
    using Handler = std::function<void(RawServer& server, int fd)>;

    explicit RawServer(Handler handler) : m_Handler(std::move(handler)) {
        m_Listen = ListenOnLoopback(port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~RawServer() {
        {
            std::lock_guard lock(m_Mutex);
            stopping = true;
            if (m_Open >= 0) ::shutdown(m_Open, SHUT_RDWR);
        }
        m_Stop.notify_all();
        ::shutdown(m_Listen, SHUT_RDWR);
        m_Thread.join();
        ::close(m_Listen);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::string Url(const std::string& path = "/api/open/force_login") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Reads the request up to its blank line (a GET has no body).
    static void ReadRequest(int fd) {
        std::string seen;
        char c;
        while (seen.size() < 65536 && ::recv(fd, &c, 1, 0) == 1) {
            seen += c;
            if (seen.ends_with("\r\n\r\n")) return;
        }
    }
    // False once the client is gone or the server stops.
    bool Send(int fd, std::string_view bytes) {
        while (!bytes.empty() && !stopping) {
            ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
            sent += static_cast<std::uint64_t>(n);
        }
        return !stopping;
    }
    // Blocks until the server stops (a server that went quiet).
    void BlockUntilStopped() {
        std::unique_lock lock(m_Mutex);
        m_Stop.wait(lock, [this] { return stopping.load(); });
    }

    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<std::uint64_t> sent{0};  // bytes written to clients in all

private:
    void Serve() {
        for (;;) {
            int fd = ::accept(m_Listen, nullptr, nullptr);
            if (fd < 0) return;
            {
                std::lock_guard lock(m_Mutex);
                if (stopping) {
                    ::close(fd);
                    return;
                }
                m_Open = fd;
            }
            m_Handler(*this, fd);
            {
                std::lock_guard lock(m_Mutex);
                m_Open = -1;
            }
            ::close(fd);
        }
    }

    Handler m_Handler;
    int m_Listen = -1;
    int m_Open = -1;
    std::mutex m_Mutex;
    std::condition_variable m_Stop;
    std::thread m_Thread;
};

}  // namespace pellora::test
