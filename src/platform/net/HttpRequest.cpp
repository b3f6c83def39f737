#include "platform/net/HttpRequest.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/net/HttpModule.h"
#include "platform/net/HttpTransfer.h"

namespace pellora {

static_assert(HttpRequest::kMaxHeaderLineBytes == HttpTransferLimits::kMaxHeaderLineBytes);

struct HttpRequest::Shared {
    std::chrono::steady_clock::time_point deadline;
    std::chrono::milliseconds timeout{0};
    // Written under `mutex` by whoever ends the transfer first: the worker, or a deadline check.
    std::mutex mutex;
    std::condition_variable cv;
    bool claimed = false;   // the outcome is set; later ones are dropped
    bool finished = false;  // ... and queued for delivery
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
using Clock = std::chrono::steady_clock;

// Transfers under way, and finished ones waiting for the next frame start. Never destroyed: a
// worker still waiting on a silent server may finish while the process exits.
struct Transfers {
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpRequest::Shared>> running;
    std::vector<std::shared_ptr<HttpRequest::Shared>> finished;
    // The two sizes, stored under `mutex` after each change, so a frame start with no transfer
    // takes no lock.
    std::atomic<std::size_t> runningCount{0};
    std::atomic<std::size_t> finishedCount{0};
    void NoteCounts() {
        finishedCount.store(finished.size(), std::memory_order_release);
        runningCount.store(running.size(), std::memory_order_release);
    }
};
Transfers& All() {
    static auto* transfers = new Transfers;
    return *transfers;
}

HttpRequest::Result ResultOf(HttpTransferOutcome::Kind kind) {
    switch (kind) {
        case HttpTransferOutcome::Kind::Success:
            return HttpRequest::Result::Success;
        case HttpTransferOutcome::Kind::ProtocolError:
            return HttpRequest::Result::ProtocolError;
        case HttpTransferOutcome::Kind::DataProcessingError:
            return HttpRequest::Result::DataProcessingError;
        case HttpTransferOutcome::Kind::ConnectionError:
            break;
    }
    return HttpRequest::Result::ConnectionError;
}

// Ends the transfer with this outcome unless it has ended already.
void Finish(const std::shared_ptr<HttpRequest::Shared>& shared, HttpRequest::Result result, int code,
            std::string body, std::string error) {
    {
        std::lock_guard lock(shared->mutex);
        if (shared->claimed) return;
        shared->claimed = true;
        shared->workerResult = result;
        shared->workerCode = code;
        shared->workerBody = std::move(body);
        shared->workerError = std::move(error);
    }
    {
        std::lock_guard lock(All().mutex);
        auto& running = All().running;
        running.erase(std::remove(running.begin(), running.end(), shared), running.end());
        All().finished.push_back(shared);
        All().NoteCounts();
    }
    // Only now: whoever waits for the transfer finds it queued for the next frame start.
    {
        std::lock_guard lock(shared->mutex);
        shared->finished = true;
    }
    shared->cv.notify_all();
}

void FinishOverDeadline(const std::shared_ptr<HttpRequest::Shared>& shared) {
    Finish(shared, HttpRequest::Result::ConnectionError, 0, {},
           "the request is over its deadline of " + std::to_string(shared->timeout.count()) + " ms");
}

// Until the transfer has ended, its deadline has passed (it then fails) or `until`.
bool WaitUntilEnded(const std::shared_ptr<HttpRequest::Shared>& shared, Clock::time_point until) {
    {
        std::unique_lock lock(shared->mutex);
        if (shared->cv.wait_until(lock, std::min(until, shared->deadline), [&] { return shared->finished; }))
            return true;
    }
    if (Clock::now() < shared->deadline) return false;
    FinishOverDeadline(shared);
    return true;
}

// How often a headless frame waiting on a transfer looks whether a stop was asked.
constexpr auto kStopCheck = std::chrono::milliseconds(10);

// A headless run has a fixed frame time, so a reply must not arrive at whichever frame the network
// happens to allow: each frame start waits for the transfers under way (each bounded by its
// deadline), and the same input gives the same run on any machine.
class NetSystem : public EngineSystem {
public:
    void OnFrameBegin() override {
        if (Application::headless() && All().runningCount.load(std::memory_order_acquire) != 0) {
            std::vector<std::shared_ptr<HttpRequest::Shared>> running;
            {
                std::lock_guard lock(All().mutex);
                running = All().running;
            }
            // In short steps: a stop signal cannot wake the wait itself, and must not wait for the
            // deadline (a silent endpoint holds the frame for its whole deadline).
            for (const auto& s : running)
                while (!Application::waitsInterrupted() && !WaitUntilEnded(s, Clock::now() + kStopCheck)) {
                }
        }
        HttpRequest::DeliverFinished();
    }
};
const bool kNetSystemRegistered =
    Engine::RegisterSystemFactory(2, [] { return std::make_unique<NetSystem>(); });

// Fails the transfers whose deadline has passed while their worker is still busy (a name lookup or
// a handshake the worker cannot cut short).
void FinishExpired() {
    if (All().runningCount.load(std::memory_order_acquire) == 0) return;
    std::vector<std::shared_ptr<HttpRequest::Shared>> expired;
    {
        std::lock_guard lock(All().mutex);
        auto now = Clock::now();
        for (const auto& s : All().running)
            if (now >= s->deadline) expired.push_back(s);
    }
    for (const auto& s : expired) FinishOverDeadline(s);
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
    HttpTransferLimits limits;
    m_Shared->timeout = std::max(m_Options.timeout, std::chrono::milliseconds(1));
    m_Shared->deadline = Clock::now() + m_Shared->timeout;
    limits.deadline = m_Shared->deadline;
    limits.caCertFile = m_Options.caCertFile;
    limits.maxHeaderBytes = m_Options.maxHeaderBytes;
    limits.maxBodyBytes = m_Options.maxBodyBytes;
    {
        std::lock_guard lock(All().mutex);
        All().running.push_back(m_Shared);
        All().NoteCounts();
    }
    std::thread([shared = m_Shared, url = m_Url, limits] {
        // A server that closes early must not end the process by SIGPIPE from a TLS write.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        HttpTransferOutcome out;
        try {
            out = HttpTransfer::Get(url, limits);
        } catch (const std::exception& e) {
            out = {HttpTransferOutcome::Kind::ConnectionError, 0, {}, e.what()};
        }
        if (out.kind == HttpTransferOutcome::Kind::ConnectionError && Clock::now() >= shared->deadline) {
            FinishOverDeadline(shared);
            return;
        }
        Finish(shared, ResultOf(out.kind), out.code, std::move(out.body), std::move(out.error));
    }).detach();
}

int HttpRequest::DeliverFinished() {
    FinishExpired();
    if (All().finishedCount.load(std::memory_order_acquire) == 0) return 0;
    std::vector<std::shared_ptr<Shared>> ready;
    {
        std::lock_guard lock(All().mutex);
        ready.swap(All().finished);
        All().NoteCounts();
    }
    // Each failed request carries the reason as its error; the log has it once, on this thread.
    if (std::string why = HttpModule::TakeErrorToLog(); !why.empty())
        Debug::LogWarning(why + "; every request fails as without a network");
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
    return m_Sent && WaitUntilEnded(m_Shared, Clock::now() + limit);
}

}  // namespace pellora
