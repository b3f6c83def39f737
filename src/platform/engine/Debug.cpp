#include "platform/engine/Debug.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine/LogFile.h"
#include "platform/engine/TextEscape.h"

namespace pellora {

namespace {
bool g_LogEnabled = true;
bool g_Verbose = false;
Debug::Sink g_Sink;

LogFile& File() {
    static LogFile file;
    return file;
}

// UTC with milliseconds: lines of runs on different days and zones read in one order.
std::string Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps only the part within the second: 5,250 ms since the epoch gives 250.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Messages quote names and text from files and input: one entry stays one line, and no control
// character reaches the terminal.
void Emit(const char* level, const std::string& raw, bool toTerminal) {
    const std::string message = TextEscape::Controls(raw);
    if (toTerminal) std::fprintf(stderr, "[%s] %s\n", level, message.c_str());
    if (File().IsOpen()) {
        File().WriteLine(Timestamp() + " [" + level + "] " + message);
        // A full log that cannot be moved aside closes itself rather than be truncated: say so once.
        if (const std::string closed = File().TakeError(); !closed.empty())
            Emit("warning", closed + "; the run goes on without a log file", true);
    }
    if (g_Sink) g_Sink(level, message);
}
}  // namespace

// The switch silences debug lines only, and --verbose asks for them whatever the switch says;
// warnings, like errors, always reach the player.
void Debug::Log(const std::string& message) {
    if (g_LogEnabled || g_Verbose) Emit("log", message, g_Verbose);
}
void Debug::LogWarning(const std::string& message) {
    Emit("warning", message, true);
}
void Debug::LogError(const std::string& message) {
    Emit("error", message, true);
}
void Debug::SetLogEnabled(bool enabled) {
    g_LogEnabled = enabled;
}
bool Debug::IsLogEnabled() {
    return g_LogEnabled;
}
void Debug::SetVerbose(bool verbose) {
    g_Verbose = verbose;
}
bool Debug::IsVerbose() {
    return g_Verbose;
}
bool Debug::OpenLogFile(const std::filesystem::path& file, std::string& error) {
    return File().Open(file, error);
}
void Debug::CloseLogFile() {
    File().Close();
}
std::filesystem::path Debug::LogFilePath() {
    return File().IsOpen() ? File().path() : std::filesystem::path();
}
void Debug::SetSink(Sink sink) {
    g_Sink = std::move(sink);
}

}  // namespace pellora
