#include "platform/android/HostRecorder.h"

#include <mutex>

namespace pellora {

namespace {
std::mutex g_RecorderMutex;
std::vector<HostCall> g_Calls;
}  // namespace

void HostRecorder::Record(const std::string& target, const std::string& method, const JavaArgs& args) {
    HostCall call{target, method, {}};
    call.args.reserve(args.size());
    for (const auto& a : args) call.args.push_back(JavaRecordText(a));
    std::lock_guard<std::mutex> lock(g_RecorderMutex);
    g_Calls.push_back(std::move(call));
}

std::vector<HostCall> HostRecorder::Calls() {
    std::lock_guard<std::mutex> lock(g_RecorderMutex);
    return g_Calls;
}

std::vector<HostCall> HostRecorder::CallsOf(const std::string& method) {
    std::lock_guard<std::mutex> lock(g_RecorderMutex);
    std::vector<HostCall> out;
    for (const auto& c : g_Calls)
        if (c.method == method) out.push_back(c);
    return out;
}

void HostRecorder::Clear() {
    std::lock_guard<std::mutex> lock(g_RecorderMutex);
    g_Calls.clear();
}

}  // namespace pellora
