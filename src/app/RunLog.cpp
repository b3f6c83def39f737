/*
 * Sets the verbosity, routes SDL's messages and then opens the log file. A missing log folder or a
 * file that can't be opened ends in a warning, never in a stopped run.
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
    const auto file = LogFile::DefaultPath();
    std::string error;
    if (file.empty())
        Debug::LogWarning("no log file: neither XDG_STATE_HOME nor HOME names a folder");
    else if (!Debug::OpenLogFile(file, error))
        Debug::LogWarning(error + "; the run goes on without a log file");
    else
        Debug::Log("pellora started; log file " + file.string());
}

}  // namespace pellora
