#pragma once
// SIGINT and SIGTERM end the frame loop after the current frame, so a stopped run still writes its
// report and screenshots. A second signal ends the process at once (the default action again).
namespace pellora {

class StopSignals {
public:
    // Installed before SDL starts, so SDL keeps its hands off both signals.
    static void Install();
    // The signal that asked the run to stop, or 0.
    static int Received();
    // Back to the default actions and nothing received (tests, and the end of a run).
    static void Reset();
};

}  // namespace pellora
