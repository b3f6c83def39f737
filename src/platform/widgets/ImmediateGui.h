#pragma once
// The immediate-mode overlay (for the debug log): labels and buttons in given screen rectangles,
// drawn on Dear ImGui after everything else. A behaviour registers its drawing once; it runs in each
// frame's overlay pass while the behaviour is active and enabled:
//     OverlaySystem::AddDrawer(this, [this] { if (GUI::Button({0, 0, 200, 100}, "Clear Log")) ...; });
// Rectangles are in pixels with the origin at the top left. The overlay starts only when a drawer
// exists, so scenes without one pay nothing.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderPass.h"

struct ImGuiContext;
struct ImFont;

namespace pellora {

class Behaviour;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct GUIStyle {
    int fontSize = 0;  // pixels; 0: the default size
    Color textColor = Color::White();
};

class GUI {
public:
    static constexpr int kDefaultFontSize = 16;
    // True in the frame in which a press on the button is released over it.
    static bool Button(const Rect& rect, const std::string& text);
    static bool Button(const Rect& rect, const std::string& text, const GUIStyle& style);
    // Wrapped at the rectangle's width, clipped to the rectangle.
    static void Label(const Rect& rect, const std::string& text);
    static void Label(const Rect& rect, const std::string& text, const GUIStyle& style);
};

class OverlaySystem : public EngineSystem, public RenderPass {
public:
    static constexpr int kSystemOrder = 1200;

    OverlaySystem();
    ~OverlaySystem() override;

    static void AddDrawer(Behaviour* owner, std::function<void()> onGui);
    void Render(SDL_Renderer* renderer) override { Frame(renderer, true); }
    // Buttons and labels still run, only the drawing is left out.
    void RenderUnseen(SDL_Renderer* renderer) override { Frame(renderer, false); }

    // Tests set the pointer themselves (position with the origin at the top left).
    void SetPointer(Vector2 topLeftPosition, bool held) { m_Pointer = Pointer{topLeftPosition, held}; }
    bool started() const { return m_Context != nullptr; }

private:
    friend class GUI;
    void Frame(SDL_Renderer* renderer, bool draw);
    struct Drawer {
        Handle<Behaviour> owner;
        std::function<void()> onGui;
    };
    struct Pointer {
        Vector2 position;
        bool held;
    };
    bool Start(SDL_Renderer* renderer);
    void Stop();
    // Glyphs are made when a text first needs them: the atlas holds only the characters seen so far
    // (an atlas of all common Chinese characters would cost most of the start-up time and memory).
    void NoteText(const std::string& text);
    bool RebuildFont();

    std::vector<Drawer> m_Drawers;
    std::optional<Pointer> m_Pointer;
    ImGuiContext* m_Context = nullptr;
    ImFont* m_Font = nullptr;
    std::string m_FontFile;
    int m_FontFace = 0;
    std::set<std::uint32_t> m_Glyphs;      // every character asked for (in the atlas when the font has it)
    std::set<std::uint32_t> m_Missing;     // asked for in this frame and not in the atlas yet
    std::vector<unsigned short> m_Ranges;  // the atlas's glyph ranges; ImGui reads them while the font lives
    SDL_Renderer* m_Renderer = nullptr;
    std::uint64_t m_Generation = 0;
    bool m_InPass = false;
};

}  // namespace pellora
