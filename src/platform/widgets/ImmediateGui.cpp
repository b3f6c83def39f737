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
const bool kRegistered =
    Engine::RegisterSystemFactory(OverlaySystem::kSystemOrder, [] { return std::make_unique<OverlaySystem>(); });

// Glyphs are made at this size and scaled for other sizes.
constexpr float kBaseFontSize = 32;

OverlaySystem* Current() {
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
    if (auto* s = Current()) s->m_Drawers.push_back({owner, std::move(onGui)});
}

bool OverlaySystem::Start(SDL_Renderer* renderer) {
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // A font with Chinese glyphs, so log lines in Chinese read as text.
    int face = 0;
    std::string file = FontLibrary::MatchFile("sans-serif", "钻石不足", &face);
    if (!file.empty()) {
        ImFontConfig config;
        config.FontNo = face;
        m_Font = io.Fonts->AddFontFromFileTTF(file.c_str(), kBaseFontSize, &config, io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    }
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
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##overlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoMove);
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
    ImGui::Render();
    if (draw) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

bool GUI::Button(const Rect& rect, const std::string& text) { return Button(rect, text, GUIStyle{}); }

bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle& style) {
    OverlaySystem* s = Current();
    if (!s || !s->m_InPass) return false;
    float size = style.fontSize > 0 ? static_cast<float>(style.fontSize) : kDefaultFontSize;
    ImGui::SetWindowFontScale(size / kBaseFontSize);
    ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
    ImGui::PushStyleColor(ImGuiCol_Text, ToImColor(style.textColor));
    std::string id = text + "##" + std::to_string(static_cast<int>(rect.x)) + "_" + std::to_string(static_cast<int>(rect.y));
    bool pressed = ImGui::Button(id.c_str(), ImVec2(rect.width, rect.height));
    ImGui::PopStyleColor();
    ImGui::SetWindowFontScale(1);
    return pressed;
}

void GUI::Label(const Rect& rect, const std::string& text) { Label(rect, text, GUIStyle{}); }

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    OverlaySystem* s = Current();
    if (!s || !s->m_InPass || text.empty()) return;
    float size = style.fontSize > 0 ? static_cast<float>(style.fontSize) : kDefaultFontSize;
    ImVec4 clip(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    ImGui::GetWindowDrawList()->AddText(s->m_Font, size, ImVec2(rect.x, rect.y), ToImColor(style.textColor), text.data(),
                                        text.data() + text.size(), rect.width, &clip);
}

}  // namespace pellora
