#include "platform/android/ToastLog.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

namespace pellora {

namespace {
std::mutex g_ToastMutex;
std::vector<ToastEntry> g_Queued;
std::vector<ToastEntry> g_Shown;
// Written under g_ToastMutex, read first by the per-frame calls so an idle frame takes no lock: whether
// toasts wait to be taken in, and when the last toast taken in leaves the screen.
std::atomic<bool> g_HasQueued{false};
std::atomic<double> g_ShownUntil{-std::numeric_limits<double>::infinity()};
}  // namespace

void ToastLog::Push(ToastEntry toast) {
    toast.seconds = SecondsFor(toast.duration);
    std::lock_guard<std::mutex> lock(g_ToastMutex);
    g_Queued.push_back(std::move(toast));
    g_HasQueued.store(true, std::memory_order_release);
}

void ToastLog::TakeQueued(double now) {
    if (!g_HasQueued.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(g_ToastMutex);
    double until = g_ShownUntil.load(std::memory_order_relaxed);
    for (auto& t : g_Queued) {
        t.shownAt = now;
        until = std::max(until, t.shownAt + t.seconds);
        g_Shown.push_back(std::move(t));
    }
    g_Queued.clear();
    g_HasQueued.store(false, std::memory_order_release);
    g_ShownUntil.store(until, std::memory_order_release);
}

std::vector<ToastEntry> ToastLog::Shown() {
    std::lock_guard<std::mutex> lock(g_ToastMutex);
    return g_Shown;
}

std::vector<ToastEntry> ToastLog::Visible(double now) {
    // Past the end of the last toast nothing can be on screen.
    if (now >= g_ShownUntil.load(std::memory_order_acquire)) return {};
    std::lock_guard<std::mutex> lock(g_ToastMutex);
    std::vector<ToastEntry> out;
    for (const auto& t : g_Shown)
        if (now >= t.shownAt && now < t.shownAt + t.seconds) out.push_back(t);
    return out;
}

void ToastLog::Clear() {
    std::lock_guard<std::mutex> lock(g_ToastMutex);
    g_Queued.clear();
    g_Shown.clear();
    g_HasQueued.store(false, std::memory_order_release);
    g_ShownUntil.store(-std::numeric_limits<double>::infinity(), std::memory_order_release);
}

}  // namespace pellora
