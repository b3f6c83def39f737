#include "platform/engine/Debug.h"

#include <cstdio>

#include "platform/engine/TextEscape.h"

namespace pellora {

namespace {
bool g_LogEnabled = true;
Debug::Sink g_Sink;

// Messages quote names and text from files and input: one entry stays one line, and no control
// character reaches the terminal.
void Write(const char* level, const std::string& raw) {
    const std::string message = TextEscape::Controls(raw);
    std::fprintf(stderr, "[%s] %s\n", level, message.c_str());
    if (g_Sink) g_Sink(level, message);
}
}  // namespace

void Debug::Log(const std::string& message) {
    if (g_LogEnabled) Write("log", message);
}
void Debug::LogWarning(const std::string& message) {
    if (g_LogEnabled) Write("warning", message);
}
void Debug::LogError(const std::string& message) { Write("error", message); }
void Debug::SetLogEnabled(bool enabled) { g_LogEnabled = enabled; }
bool Debug::IsLogEnabled() { return g_LogEnabled; }
void Debug::SetSink(Sink sink) { g_Sink = std::move(sink); }

}  // namespace pellora
