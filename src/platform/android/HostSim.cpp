#include "platform/android/HostSim.h"

#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "platform/android/HostRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimedQueue.h"

namespace pellora {

namespace {
struct HostState {
    std::map<std::string, std::optional<HostAnswer>> answers;
    std::map<std::string, JavaValue> results;
    std::map<std::string, std::string> failures;
    TimedQueue<HostAnswer> pending;
    std::string verifyReply = HostSim::kDefaultVerifyReply;
};

std::recursive_mutex g_HostMutex;
// When the soonest pending answer is due (infinity: none), written under g_HostMutex whenever the queue
// changes, so a frame with nothing due takes no lock.
std::atomic<double> g_EarliestDue{std::numeric_limits<double>::infinity()};

HostState Defaults() {
    HostState s;
    s.answers["checkLog"] = HostAnswer{HostSim::kSdkManagerObject, "CheckLoginCallback", "0", 0.3};
    s.answers["login"] = HostAnswer{HostSim::kSdkManagerObject, "LoginCallback", "1", 0.5};
    s.answers["logout"] = HostAnswer{HostSim::kBridgeObject, "LogoutCallBack", "0", 0.2};
    s.answers["share"] =
        HostAnswer{HostSim::kBridgeObject, "ShareCallBack", R"({"statusCode":"0","platform":"FB"})", 0.5};
    s.answers["showExitDialog"] = HostAnswer{HostSim::kBridgeObject, "OnExitCallBack", "0", 0.2};
    s.results["getFlavors"] = std::int32_t{0};
    s.results["getSdkEnvironment"] = std::string("release");
    s.results["isMobileContected"] = false;
    s.results["isNetworkConnected"] = true;
    s.results["isAppInstalled"] = false;
    s.results["getNotchHeight"] = std::int32_t{0};
    s.results["getPackageName"] = std::string("com.pellora.game");
    return s;
}

HostState& Host() {
    static HostState state = Defaults();
    return state;
}

// Under g_HostMutex, after every change of the queue.
void NoteEarliestDue() {
    g_EarliestDue.store(Host().pending.earliestDue(), std::memory_order_release);
}

}  // namespace

void HostSim::SetAnswer(const std::string& method, std::optional<HostAnswer> answer) {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    Host().answers[method] = std::move(answer);
}

std::optional<HostAnswer> HostSim::AnswerFor(const std::string& method) {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    auto it = Host().answers.find(method);
    return it == Host().answers.end() ? std::nullopt : it->second;
}

void HostSim::SetResult(const std::string& method, JavaValue result) {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    Host().results[method] = std::move(result);
}

void HostSim::SetVerifyReply(const std::string& reply) {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    Host().verifyReply = reply;
}

std::string HostSim::VerifyReply() {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    return Host().verifyReply;
}

void HostSim::SetFailure(const std::string& method, const std::string& message) {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    if (message.empty())
        Host().failures.erase(method);
    else
        Host().failures[method] = message;
}

JavaValue HostSim::HandleCall(const std::string& target, const std::string& method, const JavaArgs& args,
                              JavaValue fallback) {
    HostRecorder::Record(target, method, args);
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    HostState& s = Host();
    if (auto f = s.failures.find(method); f != s.failures.end()) throw JavaException(f->second);
    if (auto a = s.answers.find(method); a != s.answers.end() && a->second) Send(*a->second);
    auto r = s.results.find(method);
    return r == s.results.end() ? fallback : r->second;
}

void HostSim::Send(const HostAnswer& answer) {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    Host().pending.Push(Time::realtimeSinceStartup() + answer.delaySeconds, answer);
    NoteEarliestDue();
}

void HostSim::DeliverDue(double now) {
    if (!TimedQueue<HostAnswer>::IsDue(g_EarliestDue.load(std::memory_order_acquire), now)) return;
    std::vector<HostAnswer> due;
    {
        std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
        due = Host().pending.TakeDue(now);
        NoteEarliestDue();
    }
    // Without an object of that name the engine logs the message and drops it.
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    for (const auto& a : due) engine->SendMessage(a.object, a.message, a.text);
}

std::size_t HostSim::pendingAnswers() {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    return Host().pending.size();
}

void HostSim::DropPending() {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    Host().pending.Clear();
    NoteEarliestDue();
}

void HostSim::Reset() {
    std::lock_guard<std::recursive_mutex> lock(g_HostMutex);
    Host() = Defaults();
    NoteEarliestDue();
}

}  // namespace pellora
