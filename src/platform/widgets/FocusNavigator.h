#pragma once
// Menus without a mouse: the front focus group (see FocusGroup) has one focused button, drawn
// with a ring. At the start of each frame, after the pointer:
//   Tab / Shift+Tab                   next / previous button in hierarchy order
//   arrow keys, D-pad, left stick     the nearest button in that direction
//   Enter, Space, controller A        press the focused button (its click listeners run)
//   Escape, controller B              press the group's back button; a group without one runs
//                                     its onBack listeners
//   the mouse moving over a button    focus it (the ring is the hover state)
// While a group is in front, Left/Right (and A/D) and the D-pad stop tapping the screen's halves;
// with no group in front (a run) they hop as before. Nothing moves, and no ring shows, while an
// input capture is held or something outside the group lies over the focused button (the wait
// indicator on a higher canvas). A group that comes back to the front after a panel opened from it
// has closed (the ranking over the menu, the shop in the menu's place) gets back the button it had
// then, the one that opened the panel; a group new to the front starts on its firstSelected.
#include <SDL.h>

#include <vector>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderPass.h"

namespace pellora {

class Button;
class FocusGroup;

class FocusNavigator : public EngineSystem, public RenderPass {
public:
    static constexpr int kSystemOrder = 1150;  // after the canvas has taken the pointer
    static constexpr int kRenderOrder = 150;   // over the canvases, under the overlay

    // Its pass lives as long as the engine's systems (as the canvas's does).
    FocusNavigator();
    void OnFrameBegin() override;
    void Render(SDL_Renderer* renderer) override;
    void RenderUnseen(SDL_Renderer*) override {}

    // The focused button and its group; null when no group is in front.
    static Button* Focused();
    static FocusGroup* FrontGroup();
    // Left (-1) or Right (+1) this frame, for a front group that does not take them itself.
    static int AcrossThisFrame();

private:
    void Step();
    void FollowMouse(const std::vector<Button*>& buttons);
    // A new group in front: the button to focus there (null: its first).
    Button* ChangeFront(FocusGroup* front);
    Handle<Button> m_Focused;
    Handle<FocusGroup> m_Group;
    // The groups a panel was opened from, oldest first, each with the button it had then.
    std::vector<std::pair<Handle<FocusGroup>, Handle<Button>>> m_OpenedFrom;
    // The count of group enablings when the front group came to the front.
    std::uint64_t m_FrontSince = 0;
    int m_Across = 0;
    Vector2 m_LastPointer;
};

}  // namespace pellora
