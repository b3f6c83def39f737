// HttpRequest in the browser: the browser's own Fetch API (TLS, proxies and CORS are the
// browser's), held to the desktop client's rules. One deadline over the whole request (an abort
// when it passes), caps on the headers and on the body (counted as they arrive; the transfer is
// aborted past them), redirects not followed (`redirect: "manual"` hands back the redirect itself,
// which fails), and a reply that is not a 2xx fails. Emscripten's own fetch library is not used:
// it goes through XMLHttpRequest, which always follows redirects.
// The outcome arrives between frames and is delivered, as on the desktop, at the next frame start.
#include "platform/net/HttpRequest.h"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"

namespace pellora {

struct HttpRequest::Shared {
    std::chrono::milliseconds timeout{0};
    bool finished = false;  // the outcome is in; delivered at the next frame start
    bool delivered = false;
    Result result = Result::InProgress;
    int code = 0;
    std::string body;
    std::string error;
};

namespace {
// Transfers under way by id (the page's side knows only the id), and finished ones.
struct Transfers {
    int lastId = 0;
    std::map<int, std::shared_ptr<HttpRequest::Shared>> running;
    std::vector<std::shared_ptr<HttpRequest::Shared>> finished;
};
Transfers& All() {
    static auto* transfers = new Transfers;
    return *transfers;
}

class NetSystem : public EngineSystem {
public:
    void OnFrameBegin() override { HttpRequest::DeliverFinished(); }
};
const bool kRegistered = Engine::RegisterSystemFactory(2, [] { return std::make_unique<NetSystem>(); });

// kind: 0 success, 1 connection error, 2 protocol error (not a 2xx, a redirect), 3 over a cap.
// clang-format off
EM_JS(void, pellora_http_start, (int id, const char* urlText, double timeoutMs, double maxHeaderBytes, double maxBodyBytes), {
    const url = UTF8ToString(urlText);
    const control = new AbortController();
    let overDeadline = false;
    let ended = false;
    const timer = setTimeout(function() { overDeadline = true; control.abort(); }, timeoutMs);
    function end(kind, code, bytes, error) {
        if (ended) return;
        ended = true;
        clearTimeout(timer);
        if (kind !== 0) control.abort();
        const length = bytes ? bytes.length : 0;
        const body = _malloc(Math.max(length, 1));
        if (length) HEAPU8.set(bytes, body);
        const errorBytes = lengthBytesUTF8(error) + 1;
        const errorText = _malloc(errorBytes);
        stringToUTF8(error, errorText, errorBytes);
        _pellora_http_done(id, kind, code, body, length, errorText);
        _free(body);
        _free(errorText);
    }
    async function run() {
        const reply = await fetch(url, {redirect: "manual", signal: control.signal, credentials: "omit", cache: "no-store"});
        if (reply.type === "opaqueredirect") return end(2, 0, null, "redirects are not followed");
        let headerBytes = 0;
        reply.headers.forEach(function(value, name) { headerBytes += name.length + value.length + 4; });
        if (headerBytes > maxHeaderBytes) return end(3, reply.status, null, "the reply headers are over " + maxHeaderBytes + " bytes");
        if (reply.status < 200 || reply.status > 299) return end(2, reply.status, null, "HTTP status " + reply.status);
        const chunks = [];
        let total = 0;
        if (reply.body) {
            const reader = reply.body.getReader();
            for (;;) {
                const part = await reader.read();
                if (part.done) break;
                total += part.value.length;
                if (total > maxBodyBytes) return end(3, reply.status, null, "the reply body is over " + maxBodyBytes + " bytes");
                chunks.push(part.value);
            }
        }
        const bytes = new Uint8Array(total);
        let at = 0;
        for (const c of chunks) { bytes.set(c, at); at += c.length; }
        end(0, reply.status, bytes, "");
    }
    run().catch(function(e) {
        end(1, 0, null, overDeadline ? "the request is over its deadline of " + timeoutMs + " ms" : String((e && e.message) || e));
    });
});
// clang-format on
}  // namespace

}  // namespace pellora

extern "C" EMSCRIPTEN_KEEPALIVE void pellora_http_done(int id, int kind, int code, const char* body,
                                                       int length, const char* error) {
    using pellora::HttpRequest;
    auto& all = pellora::All();
    auto it = all.running.find(id);
    if (it == all.running.end()) return;
    auto shared = it->second;
    all.running.erase(it);
    static constexpr HttpRequest::Result kResults[] = {
        HttpRequest::Result::Success, HttpRequest::Result::ConnectionError,
        HttpRequest::Result::ProtocolError, HttpRequest::Result::DataProcessingError};
    shared->result = kResults[std::clamp(kind, 0, 3)];
    shared->code = code;
    if (shared->result == HttpRequest::Result::Success)
        shared->body.assign(body, static_cast<std::size_t>(length));
    shared->error = error;
    shared->finished = true;
    all.finished.push_back(shared);
}

namespace pellora {

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url) {
    return Get(url, Options{});
}

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, Options options) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(url, options));
}

HttpRequest::HttpRequest(std::string url, Options options)
    : m_Url(std::move(url)), m_Options(std::move(options)), m_Shared(std::make_shared<Shared>()) {}

// The transfer keeps its own reference to the shared state, so dropping a request mid-transfer is safe.
HttpRequest::~HttpRequest() = default;

void HttpRequest::SendWebRequest() {
    if (m_Sent) return;
    m_Sent = true;
    m_Shared->timeout = std::max(m_Options.timeout, std::chrono::milliseconds(1));
    int id = ++All().lastId;
    All().running.emplace(id, m_Shared);
    // caCertFile has no meaning here: the browser verifies certificates against its own trust.
    pellora_http_start(id, m_Url.c_str(), static_cast<double>(m_Shared->timeout.count()),
                       static_cast<double>(m_Options.maxHeaderBytes),
                       static_cast<double>(m_Options.maxBodyBytes));
}

int HttpRequest::DeliverFinished() {
    auto ready = std::exchange(All().finished, {});
    for (auto& s : ready) s->delivered = true;
    return static_cast<int>(ready.size());
}

bool HttpRequest::isDone() const {
    return m_Shared->delivered;
}
HttpRequest::Result HttpRequest::result() const {
    return m_Shared->delivered ? m_Shared->result : Result::InProgress;
}
int HttpRequest::responseCode() const {
    return m_Shared->delivered ? m_Shared->code : 0;
}
const std::string& HttpRequest::text() const {
    static const std::string none;
    return m_Shared->delivered ? m_Shared->body : none;
}
const std::string& HttpRequest::error() const {
    static const std::string none;
    return m_Shared->delivered ? m_Shared->error : none;
}

// The browser cannot block its main thread: whether the transfer has ended by now.
bool HttpRequest::WaitForTransfer(std::chrono::milliseconds) const {
    return m_Sent && m_Shared->finished;
}

}  // namespace pellora
