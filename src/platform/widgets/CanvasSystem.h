#pragma once
// The interface's part of the frame: pointer events at the start of each frame (after input) and
// the canvases drawn over the world. Only active objects draw and catch the pointer.
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Handle.h"
#include "platform/render/RenderPass.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/PointerEventData.h"
#include "platform/widgets/WidgetLayout.h"

namespace pellora {

class Behaviour;
class Canvas;

class CanvasSystem : public EngineSystem, public RenderPass {
public:
    static constexpr int kSystemOrder = 1100;  // after input (frame begin) and the render system

    CanvasSystem();
    void OnFrameBegin() override;
    void Render(SDL_Renderer* renderer) override;
    // Drawing is all the canvas does in its pass.
    void RenderUnseen(SDL_Renderer*) override {}

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);

    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    void ProcessPointer(const PointerSample& sample);
    bool readInput = true;

private:
    // What the masks above an object leave of the screen: for drawing, for the pointer, and the
    // innermost soft mask's rectangle with its softness in pixels.
    struct Clip {
        ScreenRect draw, pointer, soft;
        float softX = 0, softY = 0;
        // How much of a graphic in `rect` is drawn: 1, or less near the soft mask's edges.
        float Fade(const ScreenRect& rect) const;
    };
    using Visitor = std::function<void(GameObject&, const LayoutNode&, const Clip& clip)>;
    void Walk(GameObject& go, const LayoutNode& parent, Clip clip, const Visitor& visit, bool isCanvas);
    std::vector<Canvas*> SortedCanvases() const;

    std::vector<Canvas*> m_Canvases;
    // The press in progress.
    bool m_Down = false;
    bool m_DragStarted = false;
    bool m_EligibleForClick = false;
    Handle<Behaviour> m_PressTarget;
    Handle<Behaviour> m_DragTarget;
    PointerEventData m_Event;
};

}  // namespace pellora
