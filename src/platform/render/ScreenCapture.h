#pragma once
// Pictures of the screen as PNG files: the game's capture call (written after the current frame is
// drawn) and the screenshots the command line asks for, each after a given frame or at the end of
// the run. Works the same headless.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace pellora {

class RenderSystem;

class ScreenCapture {
public:
    // Writes the frame being made to the file once it is drawn. A relative name is taken inside
    // the persistent data folder.
    static void CaptureScreenshot(const std::string& filename);

    // "FILE" or "FILE@FRAME" (FRAME counts from 1). False when FRAME is not a positive number.
    static bool ParseRequest(const std::string& text, std::filesystem::path& file, std::optional<std::uint64_t>& frame);
    // Asks for a screenshot after frame `frame`, or, without a frame, of the last frame of the run.
    static void Schedule(const std::filesystem::path& file, std::optional<std::uint64_t> frame);
    // Draws the current state once more and writes every screenshot still waiting (those for the
    // end, and those whose frame never came, with a warning). Returns false when any write failed.
    static bool WriteRemaining();
    // Forgets every waiting screenshot (tests).
    static void Clear();
    // Failed writes so far.
    static int failures();

    // Whether a screenshot waits for the frame being made (headless runs draw only those frames).
    static bool DueThisFrame();
    // Called by the render system after drawing each frame.
    static void WriteDue(const RenderSystem& system);
};

}  // namespace pellora
