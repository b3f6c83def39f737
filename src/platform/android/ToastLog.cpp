#include "platform/android/ToastLog.h"

#include <mutex>

namespace pellora {

namespace {
std::mutex g_Mutex;
std::vector<ToastEntry> g_Queued;
std::vector<ToastEntry> g_Shown;
}  // namespace

void ToastLog::Push(ToastEntry toast) {
    toast.seconds = SecondsFor(toast.duration);
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Queued.push_back(std::move(toast));
}

void ToastLog::TakeQueued(double now) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    for (auto& t : g_Queued) {
        t.shownAt = now;
        g_Shown.push_back(std::move(t));
    }
    g_Queued.clear();
}

std::vector<ToastEntry> ToastLog::Shown() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_Shown;
}

std::vector<ToastEntry> ToastLog::Visible(double now) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    std::vector<ToastEntry> out;
    for (const auto& t : g_Shown)
        if (now >= t.shownAt && now < t.shownAt + t.seconds) out.push_back(t);
    return out;
}

void ToastLog::Clear() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Queued.clear();
    g_Shown.clear();
}

}  // namespace pellora
