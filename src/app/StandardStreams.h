#pragma once
// Keeps the three standard descriptors taken for the whole run. A program started with one of them
// closed would otherwise hand that number to the next file it opens (the save file, the preference
// store), and a report "written to standard output" would land inside that file.
// It also ignores SIGPIPE, so a closed pipe is a failed write with its reason, not a silent death.
namespace pellora {


class StandardStreams {
public:
    // Puts /dev/null on each closed one of 0, 1 and 2: read-only on standard output, so a write to
    // it still fails (and the failure is reported) instead of vanishing.
    static void Guard();

    // At exit: flushes standard output. A command that succeeded but whose output could not all be
    // written (a full disk, /dev/full, a closed standard output) says why and becomes a failure (1).
    // A status that already tells a failure is kept, as the failure has been reported.
    static int Finish(int status);
};

}  // namespace pellora
