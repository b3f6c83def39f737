/*
 * Each line passed to Log is masked first, then goes to the platform log, the history and, once an
 * overlay has been enabled, the text that OnGui draws. Masking happens on entry, so a secret must
 * be registered before the first line that contains it. The overlay text and rectangles are shared
 * by every Logw instance, while the frame counters belong to each one. A second small component
 * measures the real time between frames.
 */
#include "tools/Logw.h"

#include <fmt/format.h>

#include <optional>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(Logw)
PELLORA_REGISTER_COMPONENT(Timew)

namespace {
constexpr const char* kMask = "******";

// Built on first use, because the two full-size extents are read from the screen at that moment.
struct LogwStatics {
    std::string logstr;
    Rect rect{0, 100, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Rect rect_btn{0, 0, 200, 100};
    Rect rect_fps{200, 0, 200, 100};
    bool isEnable = false;
};

// An optional, so that ResetStatics can destroy the values and the next access rebuilds them with
// the current screen size.
std::optional<LogwStatics>& StaticsSlot() {
    static std::optional<LogwStatics> slot;
    return slot;
}
LogwStatics& Statics() {
    auto& slot = StaticsSlot();
    if (!slot) slot.emplace();
    return *slot;
}
// Kept apart from the overlay's statics: history and secrets outlive a reset of the overlay.
std::vector<std::string>& Secrets() {
    static std::vector<std::string> secrets;
    return secrets;
}
std::vector<std::string>& HistoryLines() {
    static std::vector<std::string> lines;
    return lines;
}

std::string Masked(std::string text) {
    for (const std::string& secret : Secrets()) {
        // The search resumes behind the inserted mask; a secret such as "*" would otherwise match
        // inside the mask and loop forever.
        for (size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + std::char_traits<char>::length(kMask)))
            text.replace(at, secret.size(), kMask);
    }
    return text;
}

float RealTime() {
    return static_cast<float>(Time::realtimeSinceStartup());
}
}  // namespace

void Logw::Log(const std::string& str) {
    std::string text = Masked(str);
    Debug::Log(text);
    HistoryLines().push_back(text);
    LogwStatics& s = Statics();
    // Set by OnEnable and cleared only by ResetStatics, so disabling an overlay does not stop the
    // collecting.
    if (s.isEnable) {
        s.logstr += '\n';
        s.logstr += text;
    }
}

void Logw::AddSecret(const std::string& secret) {
    if (secret.empty()) return;  // masking nothing would mask everywhere
    for (const std::string& s : Secrets())
        if (s == secret) return;
    Secrets().push_back(secret);
}
void Logw::ClearSecrets() {
    Secrets().clear();
}
const std::vector<std::string>& Logw::History() {
    return HistoryLines();
}

std::string& Logw::logstr() {
    return Statics().logstr;
}
Rect& Logw::rect() {
    return Statics().rect;
}
Rect& Logw::rect_btn() {
    return Statics().rect_btn;
}
Rect& Logw::rect_fps() {
    return Statics().rect_fps;
}
bool Logw::isEnable() {
    return Statics().isEnable;
}
void Logw::ResetStatics() {
    StaticsSlot().reset();
    HistoryLines().clear();
    Secrets().clear();
}

void Logw::Awake() {
    OverlaySystem::AddDrawer(this, [this] { OnGui(); });
}

void Logw::OnEnable() {
    Statics().isEnable = true;
}

void Logw::Start() {
    gUIStyle.fontSize = 40;
}

void Logw::Update() {
    ++m_FrameUpdate;
    float now = RealTime();
    // Frames are counted until the interval has passed, then divided by the real time elapsed: at
    // 4 ms a frame, the third frame reaches 0.012 s and gives 3 / 0.012 = 250. The first sample
    // spans the whole time since start-up, as the last time starts at 0.
    if (now - m_LastUpdateShowTime >= m_UpdateShowDeltaTime) {
        m_FPS = static_cast<float>(m_FrameUpdate) / (now - m_LastUpdateShowTime);
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = RealTime();
    }
}

std::string Logw::FpsText() const {
    return fmt::format("FPS: {}", m_FPS);
}

void Logw::OnGui() {
    LogwStatics& s = Statics();
    // Clears the overlay text but not the history; the label below already draws the emptied text.
    if (GUI::Button(s.rect_btn, "Clear Log")) s.logstr.clear();
    GUI::Label(s.rect, s.logstr, gUIStyle);
    GUI::Label(s.rect_fps, FpsText(), gUIStyle);
}

void Timew::Update() {
    float now = RealTime();
    // The first frame yields the whole time since start-up, because lastTime starts at 0.
    DeltaTime = now - lastTime;
    lastTime = now;
}

}  // namespace pellora
