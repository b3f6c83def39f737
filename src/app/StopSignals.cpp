#include "app/StopSignals.h"

#include <csignal>

namespace pellora {

namespace {
volatile std::sig_atomic_t g_Received = 0;

extern "C" void OnStopSignal(int signal) {
    g_Received = signal;
}
}  // namespace

void StopSignals::Install() {
    g_Received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The first signal stops the loop; the next one finds the default action and ends the process.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::Received() {
    return g_Received;
}

void StopSignals::Reset() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    g_Received = 0;
}

}  // namespace pellora
