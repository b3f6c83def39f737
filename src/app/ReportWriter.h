#pragma once
// Writes the run's report to a file or to standard output ("-"), checked to its end: the text is
// written, flushed and the file closed; any failure on the way is returned as a message.
#include <string>

namespace pellora {

class ReportWriter {
public:
    // Empty on success, else why the report was not written.
    static std::string Write(const std::string& target, const std::string& text);
};

}  // namespace pellora
