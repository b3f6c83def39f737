#pragma once
// Where a run's messages go: warnings and errors to standard error; the debug log to the log file
// in the XDG state folder (and to standard error as well with --verbose); SDL's and ALSA's own
// messages through the same log.
namespace pellora {

class RunLog {
public:
    static void Start(bool verbose);
};

}  // namespace pellora
