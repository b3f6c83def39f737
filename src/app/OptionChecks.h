#pragma once
// Checks of the command line's values. Each returns an empty text when the value is good, else a
// plain message that names the broken limit (the command line prefixes the option's name).
#include <string>

#include "platform/render/Window.h"

namespace pellora {

class OptionChecks {
public:
    static constexpr int kMinWindowSide = Window::kMinSide;
    static constexpr int kMaxWindowSide = Window::kMaxSide;

    // --frames N: a whole number, at least 1.
    static std::string Frames(const std::string& text);
    // --seconds S: a finite number greater than 0 (nan and inf are refused).
    static std::string Seconds(const std::string& text);
    // --window WxH: each side 64 to 16384 pixels.
    static std::string WindowSize(const std::string& text);
    // --seed N: plain decimal digits, 0 to 2^64-1.
    static std::string Seed(const std::string& text);
    // --report FILE|-: not empty.
    static std::string ReportTarget(const std::string& text);
    // --data-dir DIR: not empty, and not a file that exists (a missing folder is created).
    static std::string DataDir(const std::string& text);
    // --scene NAME: a name from the scenes folder, never a path (no separator, ".", ".." or root).
    static std::string SceneName(const std::string& text);
    // --input FILE: a regular file that exists, of at most ScriptedInput::kMaxFileSize bytes; a pipe
    // or a device is refused without being opened, so it cannot block the start.
    static std::string InputScript(const std::string& text);
    // --screenshot FILE[@FRAME]: FRAME counts from 1.
    static std::string Screenshot(const std::string& text);
};

}  // namespace pellora
