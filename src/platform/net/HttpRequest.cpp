#include "platform/net/HttpRequest.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"

namespace pellora {

struct HttpRequest::Shared {
    // Written by the worker under `mutex`, until `finished`.
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    Result workerResult = Result::InProgress;
    int workerCode = 0;
    std::string workerBody;
    std::string workerError;
    // Main thread only: copied from the worker's fields on delivery.
    bool delivered = false;
    Result result = Result::InProgress;
    int code = 0;
    std::string body;
    std::string error;
};

namespace {
// Finished transfers waiting for the next frame start. Never destroyed: a worker still waiting on a
// silent server may finish while the process exits.
struct FinishedQueue {
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpRequest::Shared>> items;
};
FinishedQueue& Finished() {
    static auto* queue = new FinishedQueue;
    return *queue;
}

class NetSystem : public EngineSystem {
public:
    void OnFrameBegin() override { HttpRequest::DeliverFinished(); }
};
const bool kRegistered = Engine::RegisterSystemFactory(2, [] { return std::make_unique<NetSystem>(); });

struct Outcome {
    HttpRequest::Result result;
    int code = 0;
    std::string body;
    std::string error;
};

Outcome Transfer(const std::string& url, const HttpRequest::Options& options) {
    // scheme://host[:port][/path][?query]
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return {HttpRequest::Result::ConnectionError, 0, {}, "not an absolute URL: " + url};
    std::string scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https")
        return {HttpRequest::Result::ConnectionError, 0, {}, "unsupported scheme: " + scheme};
    auto pathStart = url.find_first_of("/?#", schemeEnd + 3);
    std::string origin = url.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (auto hash = path.find('#'); hash != std::string::npos) path.erase(hash);
    if (path.empty() || path[0] != '/') path.insert(0, "/");
    if (origin.size() <= schemeEnd + 3)
        return {HttpRequest::Result::ConnectionError, 0, {}, "no host in " + url};

    httplib::Client client(origin);
    if (!client.is_valid()) return {HttpRequest::Result::ConnectionError, 0, {}, "cannot reach " + origin};
    auto timeout = options.timeout;
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    client.enable_server_certificate_verification(true);
    if (!options.caCertFile.empty()) client.set_ca_cert_path(options.caCertFile.c_str());
    httplib::Result reply = client.Get(path.c_str());
    if (!reply) return {HttpRequest::Result::ConnectionError, 0, {}, httplib::to_string(reply.error())};
    Outcome out{HttpRequest::Result::Success, reply->status, reply->body, {}};
    if (reply->status >= 400) {
        out.result = HttpRequest::Result::ProtocolError;
        out.error = "HTTP/1.1 " + std::to_string(reply->status);
    }
    return out;
}
}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url) {
    return Get(url, Options{});
}

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, Options options) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(url, options));
}

HttpRequest::HttpRequest(std::string url, Options options)
    : m_Url(std::move(url)), m_Options(std::move(options)), m_Shared(std::make_shared<Shared>()) {}

// The worker keeps its own reference to the shared state, so dropping a request mid-transfer is safe.
HttpRequest::~HttpRequest() = default;

void HttpRequest::SendWebRequest() {
    if (m_Sent) return;
    m_Sent = true;
    std::thread([shared = m_Shared, url = m_Url, options = m_Options] {
        Outcome out;
        try {
            out = Transfer(url, options);
        } catch (const std::exception& e) {
            out = {Result::ConnectionError, 0, {}, e.what()};
        }
        {
            std::lock_guard lock(shared->mutex);
            shared->workerResult = out.result;
            shared->workerCode = out.code;
            shared->workerBody = std::move(out.body);
            shared->workerError = std::move(out.error);
        }
        {
            std::lock_guard lock(Finished().mutex);
            Finished().items.push_back(shared);
        }
        // Only now: whoever waits for the transfer finds it queued for the next frame start.
        {
            std::lock_guard lock(shared->mutex);
            shared->finished = true;
        }
        shared->cv.notify_all();
    }).detach();
}

int HttpRequest::DeliverFinished() {
    std::vector<std::shared_ptr<Shared>> ready;
    {
        std::lock_guard lock(Finished().mutex);
        ready.swap(Finished().items);
    }
    for (auto& s : ready) {
        std::lock_guard lock(s->mutex);
        s->result = s->workerResult;
        s->code = s->workerCode;
        s->body = std::move(s->workerBody);
        s->error = std::move(s->workerError);
        s->delivered = true;
    }
    return static_cast<int>(ready.size());
}

bool HttpRequest::isDone() const {
    return m_Shared->delivered;
}
HttpRequest::Result HttpRequest::result() const {
    return m_Shared->result;
}
int HttpRequest::responseCode() const {
    return m_Shared->code;
}
const std::string& HttpRequest::text() const {
    return m_Shared->body;
}
const std::string& HttpRequest::error() const {
    return m_Shared->error;
}

bool HttpRequest::WaitForTransfer(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_Shared->mutex);
    return m_Shared->cv.wait_for(lock, limit, [&] { return m_Shared->finished; });
}

}  // namespace pellora
