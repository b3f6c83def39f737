#pragma once
// A loopback socket that listens but never accepts: connections complete, no byte ever comes back
// (what a transport time-out is tested against).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace pellora::test {

// A socket listening on a free loopback port; returns it and sets `port`.
inline int ListenOnLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

class SilentServer {
public:
    SilentServer() { fd = ListenOnLoopback(port); }
    ~SilentServer() { ::close(fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    int fd = -1;
    int port = 0;
};

}  // namespace pellora::test
