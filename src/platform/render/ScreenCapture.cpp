/*
 * Keeps one process-wide list of waiting screenshots and a count of failed writes. Requests join
 * the list from the game's call or from Schedule, and leave it in WriteDue once their frame is
 * drawn, or in WriteRemaining at the end of the run. Both save through the render system, so the
 * picture must be drawn before either saves it.
 */
#include "platform/render/ScreenCapture.h"

#include <charconv>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderSystem.h"

namespace pellora {

namespace {
struct Request {
    std::filesystem::path file;
    std::optional<std::uint64_t> frame;  // empty: at the end of the run
    bool nextFrame = false;              // the game's capture: after the frame being made
};

struct State {
    std::vector<Request> requests;
    int failures = 0;
};

State& Captures() {
    static State state;
    return state;
}

void Write(const RenderSystem& system, const std::filesystem::path& file) {
    if (system.SavePng(file))
        Debug::Log("screenshot written: " + file.string());
    else
        ++Captures().failures;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& filename) {
    std::filesystem::path file(filename);
    if (file.is_relative()) file = Application::persistentDataPath() / file;
    Captures().requests.push_back({file, std::nullopt, true});
}

bool ScreenCapture::ParseRequest(const std::string& text, std::filesystem::path& file, std::optional<std::uint64_t>& frame) {
    auto at = text.rfind('@');
    if (at == std::string::npos) {
        if (text.empty()) return false;
        file = text;
        frame.reset();
        return true;
    }
    std::uint64_t n = 0;
    const char* b = text.data() + at + 1;
    const char* e = text.data() + text.size();
    auto [p, ec] = std::from_chars(b, e, n);
    if (at == 0 || b == e || ec != std::errc() || p != e || n == 0) return false;
    file = text.substr(0, at);
    frame = n;
    return true;
}

void ScreenCapture::Schedule(const std::filesystem::path& file, std::optional<std::uint64_t> frame) {
    Captures().requests.push_back({file, frame, false});
}

// Must test the same condition as WriteDue, or a headless run would skip drawing a frame that a
// request needs.
bool ScreenCapture::DueThisFrame() {
    std::uint64_t frame = Time::frameCount();
    for (const auto& r : Captures().requests)
        if (r.nextFrame || (r.frame && *r.frame == frame)) return true;
    return false;
}

void ScreenCapture::WriteDue(const RenderSystem& system) {
    auto& requests = Captures().requests;
    std::uint64_t frame = Time::frameCount();
    for (auto it = requests.begin(); it != requests.end();) {
        if (it->nextFrame || (it->frame && *it->frame == frame)) {
            Write(system, it->file);
            // Erased even when the write failed: the failure is counted, not retried.
            it = requests.erase(it);
        } else {
            ++it;
        }
    }
}

bool ScreenCapture::WriteRemaining() {
    auto& s = Captures();
    if (s.requests.empty()) return true;
    // Earlier failures stay in the total but do not affect this call's result.
    int before = s.failures;
    Engine* engine = Engine::TryCurrent();
    RenderSystem* system = engine ? engine->GetSystem<RenderSystem>() : nullptr;
    // SavePng writes what was last drawn, and a headless run may have skipped the latest frames.
    if (system) system->DrawFrame();
    for (const auto& r : s.requests) {
        if (r.frame) Debug::LogWarning("frame " + std::to_string(*r.frame) + " was never drawn; " + r.file.string() +
                                       " shows the last state instead");
        if (system)
            Write(*system, r.file);
        else
            ++s.failures;
    }
    s.requests.clear();
    return s.failures == before;
}

void ScreenCapture::Clear() {
    Captures().requests.clear();
    Captures().failures = 0;
}

int ScreenCapture::failures() {
    return Captures().failures;
}

}  // namespace pellora
