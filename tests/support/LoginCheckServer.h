#pragma once
// A loopback server on a free port answering the login check with one body and status, in its own
// thread until destroyed.
#include <httplib.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "support/BoundedWait.h"

namespace pellora::test {

class LoginCheckServer {
public:
    // `header`, when given, is one more header line of the reply ("Name: value").
    LoginCheckServer(std::string body, int status, std::pair<std::string, std::string> header = {}) {
        server.Get("/api/open/force_login",
                   [body, status, header](const httplib::Request&, httplib::Response& res) {
                       res.status = status;
                       if (!header.first.empty()) res.set_header(header.first, header.second);
                       res.set_content(body, "application/json");
                   });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // So that stop() cannot come first.
        if (!WaitUntil([this] { return server.is_running(); }))
            throw std::runtime_error("the server never ran");
    }
    ~LoginCheckServer() {
        server.stop();
        thread.join();
    }
    LoginCheckServer(const LoginCheckServer&) = delete;
    LoginCheckServer& operator=(const LoginCheckServer&) = delete;
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

}  // namespace pellora::test
