#pragma once
// The engine's debug log (switchable, as the SDK manager needs) and the error log.
// Everything goes to standard error so standard output stays clean for reports and tools.
#include <functional>
#include <string>

namespace pellora {

class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);

    // The debug log can be switched off; errors are always written.
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();

    // Receives every line that is written (for the overlay and for tests). Empty to remove.
    using Sink = std::function<void(const std::string& level, const std::string& message)>;
    static void SetSink(Sink sink);
};

}  // namespace pellora
