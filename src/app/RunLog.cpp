/*
 * Sets up a run's logging, where a log file that cannot be located or opened costs only a warning.
 */
#include "app/RunLog.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/LogFile.h"
#include "platform/render/SdlLog.h"

namespace pellora {

void RunLog::Start(bool verbose) {
    Debug::SetVerbose(verbose);
    SdlLog::Route();
    std::string error;
    // An empty path is the sign of failure, and error then supplies the warning's reason.
    const auto file = LogFile::DefaultPath(&error);
    if (file.empty())
        Debug::LogWarning("no log file: " + error);
    else if (!Debug::OpenLogFile(file, error))
        Debug::LogWarning(error + "; the run goes on without a log file");
    else
        Debug::Log("pellora started; log file " + file.string());
}

}  // namespace pellora
