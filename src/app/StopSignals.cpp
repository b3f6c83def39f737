#include "app/StopSignals.h"

#include <csignal>

#include "platform/engine/Application.h"

namespace pellora {

namespace {
volatile std::sig_atomic_t g_Received = 0;

extern "C" void OnStopSignal(int signal) {
    g_Received = signal;
    Application::InterruptWaits();
}
}  // namespace

void StopSignals::Install() {
    g_Received = 0;
    Application::ResetInterrupt();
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
    Application::ResetInterrupt();
}

}  // namespace pellora
