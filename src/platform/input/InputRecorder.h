#pragma once
// Records a session's input as an input script (`pellora --record FILE`): each frame, after the
// input is read, the primary pointer's presses, releases and moves (touches arrive as the pointer),
// and key presses and releases, at the frame's time, as the game sees them (not what an input
// capture held back); and every frame's length as a "frame" line.
// Replaying the file headless with the same seed takes those frame lengths in place of the fixed
// frame, so the replay is the same run.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Math.h"

namespace pellora {

class InputRecorder {
public:
    // Raises IOError, with the reason, when the file cannot be written.
    // `replay` says how to replay the recording (seed, window), written into its first line.
    static void Start(const std::filesystem::path& file, const std::string& replay);
    // Flushes and closes; empty, or the error naming the file and why a write failed.
    static std::string Finish();
    static bool active();

    // The length of the next frame: a replayed script's recorded length (headless runs), else dt.
    // While recording, writes it as that frame's "frame" line.
    static double NextFrame(double dt, bool headless);

    // Called once per frame after the input is read (by the recorder's engine system).
    static void Capture(double now);
};

}  // namespace pellora
