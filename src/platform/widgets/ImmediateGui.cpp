#include "platform/widgets/ImmediateGui.h"

#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/widgets/FontLibrary.h"

namespace pellora {

namespace {
const bool kOverlaySystemRegistered = Engine::RegisterSystemFactory(
    OverlaySystem::kSystemOrder, [] { return std::make_unique<OverlaySystem>(); });

// Glyphs are made at this size and scaled for other sizes.
constexpr float kBaseFontSize = 32;

OverlaySystem* CurrentOverlay() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<OverlaySystem>() : nullptr;
}

ImU32 ToImColor(Color c) { return IM_COL32(c.R8(), c.G8(), c.B8(), c.A8()); }
}  // namespace

OverlaySystem::OverlaySystem() {
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) render->AddPass(RenderPassOrder::Overlay, this);
}

OverlaySystem::~OverlaySystem() { Stop(); }

void OverlaySystem::AddDrawer(Behaviour* owner, std::function<void()> onGui) {
    if (auto* s = CurrentOverlay()) s->m_Drawers.push_back({owner, std::move(onGui)});
}

bool OverlaySystem::Start(SDL_Renderer* renderer) {
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // A font with Chinese glyphs, so log lines in Chinese read as text. Only Latin-1 is made now; the
    // other characters when a text first uses them.
    m_FontFile = FontLibrary::MatchFile("sans-serif", "钻石不足", &m_FontFace);
    m_Glyphs.clear();
    m_Missing.clear();
    for (std::uint32_t c = 0x20; c <= 0xFF; ++c) m_Glyphs.insert(c);
    m_Font = nullptr;
    if (!m_FontFile.empty() && !RebuildFont()) m_FontFile.clear();
    if (!m_Font) m_Font = io.Fonts->AddFontDefault();
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDLRenderer_Init(renderer)) {
        Debug::LogError("overlay: cannot start the ImGui renderer");
        ImGui::DestroyContext(m_Context);
        m_Context = nullptr;
        return false;
    }
    m_Renderer = renderer;
    m_Generation = Window::rendererGeneration();
    return true;
}

void OverlaySystem::NoteText(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        std::uint32_t c = *p;
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || end - p <= extra) break;  // not UTF-8: the rest draws as the fallback glyph
        c = extra == 0 ? c : c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) c = (c << 6) | (p[i] & 0x3F);
        p += extra + 1;
        // The atlas holds 16-bit characters only; others draw as the fallback glyph.
        if (c >= 0x20 && c <= 0xFFFF && !m_Glyphs.count(c)) m_Missing.insert(c);
    }
}

bool OverlaySystem::RebuildFont() {
    static_assert(sizeof(ImWchar) == sizeof(unsigned short), "glyph ranges are kept as 16-bit characters");
    m_Glyphs.insert(m_Missing.begin(), m_Missing.end());
    m_Missing.clear();
    if (m_FontFile.empty()) return false;
    // Ranges of consecutive characters, then the closing zero.
    m_Ranges.clear();
    for (auto it = m_Glyphs.begin(); it != m_Glyphs.end();) {
        std::uint32_t first = *it, last = first;
        while (++it != m_Glyphs.end() && *it == last + 1) last = *it;
        m_Ranges.push_back(static_cast<unsigned short>(first));
        m_Ranges.push_back(static_cast<unsigned short>(last));
    }
    m_Ranges.push_back(0);
    ImGuiIO& io = ImGui::GetIO();
    bool built = m_Font != nullptr;  // an atlas exists already: its texture must be made anew
    io.Fonts->Clear();
    ImFontConfig config;
    config.FontNo = m_FontFace;
    m_Font = io.Fonts->AddFontFromFileTTF(m_FontFile.c_str(), kBaseFontSize, &config,
                                          reinterpret_cast<const ImWchar*>(m_Ranges.data()));
    if (!m_Font) {
        m_Font = io.Fonts->AddFontDefault();
        m_FontFile.clear();
    }
    io.Fonts->Build();
    if (built) ImGui_ImplSDLRenderer_DestroyFontsTexture();  // the backend's next frame uploads the new atlas
    return true;
}

void OverlaySystem::Stop() {
    if (!m_Context) return;
    ImGui::SetCurrentContext(m_Context);
    // The backend's textures went with an earlier renderer; only a live one is asked to free them.
    if (Window::isOpen() && Window::rendererGeneration() == m_Generation) ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext(m_Context);
    m_Context = nullptr;
    m_Font = nullptr;
}

void OverlaySystem::Frame(SDL_Renderer* renderer, bool draw) {
    std::erase_if(m_Drawers, [](const Drawer& d) { return !d.owner; });
    bool any = std::any_of(m_Drawers.begin(), m_Drawers.end(), [](const Drawer& d) { return d.owner->isActiveAndEnabled(); });
    if (!any) return;
    if (m_Context && (m_Renderer != renderer || m_Generation != Window::rendererGeneration())) Stop();
    if (!m_Context && !Start(renderer)) return;
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    if (m_Pointer) {
        io.MousePos = ImVec2(m_Pointer->position.x, m_Pointer->position.y);
        io.MouseDown[0] = m_Pointer->held;
    } else {
        Vector2 p = Input::mousePosition();
        io.MousePos = ImVec2(p.x, Screen::height() - p.y);
        io.MouseDown[0] = Input::GetMouseButton(0);
    }
    // A pass whose texts need characters the atlas lacks makes them and runs the drawers once more,
    // so the frame shows them (like the platform, which may run its interface pass more than once a
    // frame). A click counts in the first pass only: the second one sees no new press or release.
    for (int pass = 0;; ++pass) {
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("##overlay", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove);
        m_InPass = true;
        auto drawers = m_Drawers;  // a drawer may add another
        for (const auto& d : drawers) {
            Behaviour* owner = d.owner.Get();
            if (!owner || !owner->isActiveAndEnabled()) continue;
            Engine::Current().Guarded("OnGUI", [&] { d.onGui(); });
        }
        m_InPass = false;
        ImGui::End();
        ImGui::PopStyleVar();
        if (m_Missing.empty()) break;
        if (pass > 0 || m_FontFile.empty()) {
            // New again in the second pass: made next frame. Without a font file nothing can be made.
            if (m_FontFile.empty()) m_Glyphs.insert(m_Missing.begin(), m_Missing.end());
            m_Missing.clear();
            break;
        }
        ImGui::EndFrame();  // the atlas is locked while a frame is open
        RebuildFont();
    }
    ImGui::Render();
    if (draw) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

bool GUI::Button(const Rect& rect, const std::string& text) { return Button(rect, text, GUIStyle{}); }

bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle& style) {
    OverlaySystem* s = CurrentOverlay();
    if (!s || !s->m_InPass) return false;
    float size = style.fontSize > 0 ? static_cast<float>(style.fontSize) : kDefaultFontSize;
    ImGui::SetWindowFontScale(size / kBaseFontSize);
    ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
    ImGui::PushStyleColor(ImGuiCol_Text, ToImColor(style.textColor));
    s->NoteText(text);
    std::string id = text + "##" + std::to_string(static_cast<int>(rect.x)) + "_" + std::to_string(static_cast<int>(rect.y));
    bool pressed = ImGui::Button(id.c_str(), ImVec2(rect.width, rect.height));
    ImGui::PopStyleColor();
    ImGui::SetWindowFontScale(1);
    return pressed;
}

void GUI::Label(const Rect& rect, const std::string& text) { Label(rect, text, GUIStyle{}); }

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    OverlaySystem* s = CurrentOverlay();
    if (!s || !s->m_InPass || text.empty()) return;
    float size = style.fontSize > 0 ? static_cast<float>(style.fontSize) : kDefaultFontSize;
    s->NoteText(text);
    ImVec4 clip(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    ImGui::GetWindowDrawList()->AddText(s->m_Font, size, ImVec2(rect.x, rect.y), ToImColor(style.textColor), text.data(),
                                        text.data() + text.size(), rect.width, &clip);
}

}  // namespace pellora
