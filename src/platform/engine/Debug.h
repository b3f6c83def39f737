#pragma once
// The engine's debug log (switchable, as the SDK manager needs) and the error log.
// Standard error carries warnings and errors only, so a player's terminal stays quiet; debug lines
// go there too when verbose. The log file, when one is open, receives every line with its time.
// Standard output stays clean for reports and tools.
#include <filesystem>
#include <functional>
#include <string>

namespace pellora {

class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);

    // Debug lines can be switched off (verbose shows them all the same); warnings and errors are
    // always written.
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();

    // Debug lines on standard error as well (--verbose).
    static void SetVerbose(bool verbose);
    static bool IsVerbose();

    // Every line also goes to `file` (rotated, see LogFile). False, with the reason, when it
    // cannot be opened; the log then goes on without a file.
    static bool OpenLogFile(const std::filesystem::path& file, std::string& error);
    static void CloseLogFile();
    // The open log file, empty when there is none.
    static std::filesystem::path LogFilePath();

    // Receives every line that is written (for the overlay and for tests). Empty to remove.
    using Sink = std::function<void(const std::string& level, const std::string& message)>;
    static void SetSink(Sink sink);
};

}  // namespace pellora
