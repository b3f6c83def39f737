#include "app/ReportWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pellora {

namespace {
std::string Reason(int error) {
    return error ? std::strerror(error) : "unknown error";
}
}  // namespace

std::string ReportWriter::Write(const std::string& target, const std::string& text) {
    const bool toStdout = target == "-";
    const std::string where = toStdout ? std::string("standard output") : target;
    errno = 0;
    std::FILE* out = toStdout ? stdout : std::fopen(target.c_str(), "wb");
    if (!out) return "cannot write the report to " + where + ": " + Reason(errno);
    std::string error;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0 ||
        std::ferror(out))
        error = "cannot write the report to " + where + ": " + Reason(errno);
    // Closing is where some file systems report a failed write; standard output stays open for
    // whatever else the process prints, and was flushed above.
    if (!toStdout && std::fclose(out) != 0 && error.empty())
        error = "cannot write the report to " + where + ": " + Reason(errno);
    return error;
}

}  // namespace pellora
