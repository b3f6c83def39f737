#pragma once
// One HTTP GET (HTTP or HTTPS) off the main thread. The transfer runs on a worker thread; its
// outcome reaches the main thread through a queue drained at the start of each frame, so game code
// waits for it in a timed routine:
//     auto request = HttpRequest::Get(url);
//     request->SendWebRequest();
//     auto done = WaitUntil([request] { return request->isDone(); });
//     co_await done;   // a named awaiter: GCC 12 destroys a temporary co_await operand twice
//     if (request->result() == HttpRequest::Result::Success) ... request->text() ...
// The request is bounded as a whole: `timeout` is one deadline over connecting, the headers and the
// body (a server trickling bytes cannot stretch it), the headers and the body are capped, redirects
// are not followed, and a reply that is not a 2xx fails the request (ProtocolError). Past its
// deadline the request has failed (ConnectionError) even if its worker is still stuck somewhere.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace pellora {

class HttpRequest {
public:
    // DataProcessingError: the reply went over a size cap.
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
    // Each line of the headers, its line break included; a longer one fails as over the header cap.
    static constexpr std::size_t kMaxHeaderLineBytes = 8 * 1024;
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    struct Options {
        std::chrono::milliseconds timeout{10000};  // the whole request
        std::size_t maxHeaderBytes = kMaxHeaderBytes;
        std::size_t maxBodyBytes = kMaxBodyBytes;
        // Certificates trusted for HTTPS (PEM); empty: the system's. Server certificates are always verified.
        std::string caCertFile;
    };

    static std::shared_ptr<HttpRequest> Get(const std::string& url);
    static std::shared_ptr<HttpRequest> Get(const std::string& url, Options options);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;

    // Starts the transfer; a second call does nothing.
    void SendWebRequest();

    // Main thread: true from the first frame start after the transfer ended.
    bool isDone() const;
    Result result() const;
    int responseCode() const;          // 0 when no reply came
    const std::string& text() const;   // the reply body
    const std::string& error() const;  // empty on success
    const std::string& url() const { return m_Url; }

    // Blocks until the transfer has ended or its deadline has passed (not until it is delivered);
    // false when neither happened within `limit`. For tests and tools.
    bool WaitForTransfer(std::chrono::milliseconds limit) const;

    // Delivers every finished transfer (the frame start does this); returns how many.
    static int DeliverFinished();

    struct Shared;

private:
    HttpRequest(std::string url, Options options);

    std::string m_Url;
    Options m_Options;
    std::shared_ptr<Shared> m_Shared;
    bool m_Sent = false;
};

}  // namespace pellora
