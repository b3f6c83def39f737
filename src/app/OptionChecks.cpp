/*
 * Checks the texts given to command-line options before a run uses them. Each check returns an
 * empty string for an acceptable text, else a message naming the problem and usually the rule; the
 * parsed value itself is not handed back. Whole numbers go through one strict digit parser, which
 * lets the callers tell a malformed number from one that is too large. Input scripts and
 * screenshot requests are judged by the classes that also read them for the run, so check and use
 * agree. No state is kept, so the checks can run in any order.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/engine/TextEscape.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/ScreenCapture.h"

namespace pellora {

namespace {
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// A whole number of decimal digits only (no sign, no spaces); false when it does not fit.
bool ParseWhole(const std::string& text, std::uint64_t& out, bool& tooLarge) {
    tooLarge = false;
    // The digit test comes first, so "-1", "+5" and "" fail here with `tooLarge` still false.
    // "18446744073709551616", one above the 64-bit maximum, passes it and fails below with
    // `tooLarge` set. Leading zeros are accepted: "007" is 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc::result_out_of_range) tooLarge = true;
    return ec == std::errc() && p == text.data() + text.size();
}

// Checks one side of the window; `which` is the word used for it in the message. A number too big
// even for 64 bits is reported as above the maximum, not as malformed.
std::string Side(const char* which, const std::string& text) {
    const std::string limits = " (window sides are " + std::to_string(OptionChecks::kMinWindowSide) + " to " +
                               std::to_string(OptionChecks::kMaxWindowSide) + " pixels)";
    std::uint64_t n = 0;
    bool tooLarge = false;
    if (!ParseWhole(text, n, tooLarge) && !tooLarge)
        return std::string("the ") + which + " " + Quoted(text) + " is not a whole number" + limits;
    if (tooLarge || n > static_cast<std::uint64_t>(OptionChecks::kMaxWindowSide))
        return std::string("the ") + which + " " + text + " is above the maximum of " +
               std::to_string(OptionChecks::kMaxWindowSide) + limits;
    if (n < static_cast<std::uint64_t>(OptionChecks::kMinWindowSide))
        return std::string("the ") + which + " " + text + " is below the minimum of " +
               std::to_string(OptionChecks::kMinWindowSide) + limits;
    return {};
}
}  // namespace

std::string OptionChecks::Frames(const std::string& text) {
    std::uint64_t n = 0;
    bool tooLarge = false;
    if (ParseWhole(text, n, tooLarge)) {
        // Zero is the one number that parses but is refused; "00" ends here too.
        if (n >= 1) return {};
        return "0 is too few (frames must be at least 1)";
    }
    if (tooLarge)
        return text + " is too many (frames must be at most " +
               std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")";
    return Quoted(text) + " is not a whole number (frames must be at least 1)";
}

std::string OptionChecks::Seconds(const std::string& text) {
    const char* rule = " (seconds must be a finite number greater than 0)";
    double value = 0;
    // from_chars takes no leading '+' or spaces and never reads a locale.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "5s" stops at the "s" and is refused.
    bool whole = !text.empty() && p == text.data() + text.size();
    // An out-of-range number still moves `p` past its digits, so "1e999" is told apart from
    // "1e999x", which is no number at all.
    if (ec == std::errc::result_out_of_range && whole) return Quoted(text) + " is not a finite number" + rule;
    if (ec != std::errc() || !whole) return Quoted(text) + " is not a number" + rule;
    // from_chars reads "inf" and "nan" without an error, so they have to be refused here.
    if (!std::isfinite(value)) return Quoted(text) + " is not a finite number" + rule;
    if (!(value > 0)) return text + " is not greater than 0" + rule;
    return {};
}

std::string OptionChecks::Seed(const std::string& text) {
    const std::string rule =
        " (a seed is a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")";
    std::uint64_t n = 0;
    bool tooLarge = false;
    // Unlike a frame count, a seed may be 0.
    if (ParseWhole(text, n, tooLarge)) return {};
    if (tooLarge) return text + " is too large" + rule;
    return Quoted(TextEscape::Controls(text)) + " is not a whole number" + rule;
}

std::string OptionChecks::ReportTarget(const std::string& text) {
    if (text.empty()) return "an empty name is no file (give a FILE, or - for standard output)";
    return {};
}

std::string OptionChecks::DataDir(const std::string& text) {
    if (text.empty()) return "an empty name is no folder";
    std::error_code ec;
    const auto status = std::filesystem::status(text, ec);
    // Only something that exists and is no folder is refused. A path that does not exist, or whose
    // status cannot be read, passes.
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return Quoted(TextEscape::Controls(text)) + " is a file, not a folder";
    return {};
}

std::string OptionChecks::SceneName(const std::string& text) {
    const char* rule = " (a scene is named as in assets/Scenes, without folders: Login, Main, Demo)";
    if (text.empty()) return std::string("an empty name is no scene") + rule;
    // The explicit length 3 keeps the null character in the set; without it the string would end
    // at the backslash.
    if (text == "." || text == ".." || text.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return Quoted(TextEscape::Controls(text)) + " is a path, not a scene name" + rule;
    return {};
}

std::string OptionChecks::InputScript(const std::string& text) {
    return TextEscape::Controls(ScriptedInput::FileProblem(text));
}

std::string OptionChecks::Screenshot(const std::string& text) {
    std::filesystem::path file;
    std::optional<std::uint64_t> frame;
    if (ScreenCapture::ParseRequest(text, file, frame)) return {};
    // The request is already refused; this only picks the clearer message. "shot.png@0" parses as
    // frame 0 and gets the hint about counting from 1, while "@0" has no file name and gets the
    // general message.
    const auto at = text.rfind('@');
    std::uint64_t n = 1;
    bool tooLarge = false;
    if (at != std::string::npos && at > 0 && ParseWhole(text.substr(at + 1), n, tooLarge) && n == 0)
        return Quoted(TextEscape::Controls(text)) + ": frames count from 1 (FILE@1 is the first frame)";
    return Quoted(TextEscape::Controls(text)) + " is not FILE or FILE@FRAME";
}

std::string OptionChecks::WindowSize(const std::string& text) {
    auto x = text.find_first_of("xX");
    // Exactly one separator with text on both sides: "x1280", "720x" and "1x2x3" all fail here.
    // The width is then checked first, so when both sides are wrong only the width is reported.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() ||
        text.find_first_of("xX", x + 1) != std::string::npos)
        return Quoted(text) + " is not of the form WxH, e.g. 720x1280";
    if (auto e = Side("width", text.substr(0, x)); !e.empty()) return e;
    return Side("height", text.substr(x + 1));
}

}  // namespace pellora
