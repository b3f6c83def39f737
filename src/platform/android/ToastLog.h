#pragma once
// The toasts shown on the simulated phone. A toast's "show" runs on the user-interface thread and
// queues the toast; the main thread takes it in at the start of the next frame and from then on it
// is on screen for its Android duration (3.5 s long, 2 s short) of real time.
#include <string>
#include <vector>

namespace pellora {

struct ToastEntry {
    std::string text;
    int duration = 0;             // Toast.LENGTH_SHORT 0 or LENGTH_LONG 1
    bool madeOnUiThread = false;  // where makeText ran
    double shownAt = 0;           // real time since start-up when it appeared
    double seconds = 0;           // how long it stays
};

class ToastLog {
public:
    static constexpr int kLengthShort = 0;
    static constexpr int kLengthLong = 1;
    static double SecondsFor(int duration) { return duration == kLengthLong ? 3.5 : 2.0; }

    // Any thread.
    static void Push(ToastEntry toast);
    // Main thread: takes in the queued toasts at real time `now`.
    static void TakeQueued(double now);
    // Every toast taken in so far, in order (main thread).
    static std::vector<ToastEntry> Shown();
    // The toasts on screen at `now`.
    static std::vector<ToastEntry> Visible(double now);
    static void Clear();
};

}  // namespace pellora
