/*
 * Draws the canvases over the world and turns pointer samples into press, click and drag calls.
 * Both jobs rest on Walk, which visits active objects parent first and hands each its layout and
 * the clip left by the masks above it. Render draws in that order; RaycastAll reverses it, so the
 * first hit is the one drawn on top. OnFrameBegin builds a sample from input for ProcessPointer,
 * which keeps the press in progress between samples.
 */
#include "platform/widgets/CanvasSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/render/RenderSystem.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectMask2D.h"

namespace pellora {

namespace {
const bool kCanvasSystemRegistered = Engine::RegisterSystemFactory(
    CanvasSystem::kSystemOrder, [] { return std::make_unique<CanvasSystem>(); });

// Null without an engine or without this system; the static functions that use it then do nothing
// or report no hits.
CanvasSystem* Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<CanvasSystem>() : nullptr;
}

// The nearest handler of the wanted kind on the object or its parents.
Behaviour* FindHandler(GameObject* go, bool drag) {
    // Climbing from the hit object lets a label inside a button press the button. Disabled
    // handlers are passed over and the search goes on upward.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
                if (c->isActiveAndEnabled() && (drag ? h->HandlesDrag() : h->HandlesPress())) return c.get();
    return nullptr;
}

// Looked up again before each round of calls, because an earlier handler may have destroyed the
// target.
PointerHandler* AsHandler(const Handle<Behaviour>& h) { return dynamic_cast<PointerHandler*>(h.Get()); }
}  // namespace

CanvasSystem::CanvasSystem() {
    // The render system must already exist here, which kSystemOrder provides for. Without one,
    // pointer events still work but nothing is drawn.
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) render->AddPass(RenderPassOrder::Canvas, this);
}

void CanvasSystem::AddCanvas(Canvas* c) { m_Canvases.push_back(c); }
void CanvasSystem::RemoveCanvas(Canvas* c) { std::erase(m_Canvases, c); }

std::vector<Canvas*> CanvasSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : m_Canvases) {
        // A canvas inside another one is laid out and drawn as part of it.
        bool nested = false;
        for (Transform* t = c->transform().parent(); t && !nested; t = t->parent()) nested = t->gameObject().GetComponent<Canvas>();
        if (!nested) out.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

float CanvasSystem::Clip::Fade(const ScreenRect& rect) const {
    auto along = [](float centre, float from, float size, float soft) {
        if (soft <= 0) return 1.0f;
        // Distance from the graphic's centre to the nearer edge, negative outside. With a mask
        // from 100 to 300 and a softness of 40, a centre at 110 gives 10 / 40 = 0.25. The whole
        // graphic gets this one value.
        const float nearest = std::min(centre - from, from + size - centre);
        return std::clamp(nearest / soft, 0.0f, 1.0f);
    };
    return along(rect.x + rect.w / 2, soft.x, soft.w, softX) * along(rect.y + rect.h / 2, soft.y, soft.h, softY);
}

// The clip is passed by value, so a mask narrows it for its own descendants and not for its
// siblings. The visit comes before the mask is applied, so a mask does not clip graphics on its
// own object.
void CanvasSystem::Walk(GameObject& go, const LayoutNode& parent, Clip clip, const Visitor& visit, bool isCanvas) {
    if (!go.activeInHierarchy()) return;
    LayoutNode node = isCanvas ? parent : WidgetLayout::Child(parent, go);
    visit(go, node, clip);
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        clip.draw = clip.draw.Intersect(node.rect);
        if (mask->clipPointer) clip.pointer = clip.pointer.Intersect(node.rect);
        if (mask->softness > 0) {
            // Replaces the fade of an outer soft mask instead of combining with it. The hard clip
            // above still adds up through every level.
            clip.soft = node.rect;
            clip.softX = mask->softness * node.pixelsPerUnit.x;
            clip.softY = mask->softness * node.pixelsPerUnit.y;
        }
    }
    for (Transform* child : go.transform().children()) Walk(child->gameObject(), node, clip, visit, false);
}

void CanvasSystem::Render(SDL_Renderer* renderer) {
    ScreenRect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // The clip last given to the renderer, kept with clipped so that neighbours under the same
    // mask do not set it again.
    SDL_Rect current{0, 0, Screen::width(), Screen::height()};
    bool clipped = false;
    for (Canvas* canvas : SortedCanvases()) {
        Walk(canvas->gameObject(), WidgetLayout::ForCanvas(*canvas), Clip{screen, screen, {}},
             [&](GameObject& go, const LayoutNode& node, const Clip& masks) {
                 const ScreenRect& clip = masks.draw;
                 const float fade = masks.Fade(node.rect);
                 // Skips this object's graphics only; Walk still visits its children, which have
                 // their own centres and fades.
                 if (fade <= 0) return;
                 bool needClip = clip.x > 0 || clip.y > 0 || clip.w < screen.w || clip.h < screen.h;
                 for (const auto& c : go.components()) {
                     auto* g = dynamic_cast<Graphic*>(c.get());
                     if (!g || !g->isActiveAndEnabled()) continue;
                     if (needClip) {
                         if (clip.Empty()) continue;
                         SDL_Rect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                                    static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
                         if (!clipped || r.x != current.x || r.y != current.y || r.w != current.w || r.h != current.h) {
                             SDL_RenderSetClipRect(renderer, &r);
                             current = r;
                             clipped = true;
                         }
                     } else if (clipped) {
                         // The walk has left the masked part, so the old clip must not cut what
                         // follows.
                         SDL_RenderSetClipRect(renderer, nullptr);
                         clipped = false;
                     }
                     if (fade < 1) {
                         // Faded for this drawing only: the graphic's own colour stays as set.
                         const Color own = g->color;
                         g->color.a *= fade;
                         g->Draw(renderer, node);
                         g->color = own;
                     } else {
                         g->Draw(renderer, node);
                     }
                 }
             },
             true);
    }
    // Clears the last mask's clip so that it does not outlast this pass.
    if (clipped) SDL_RenderSetClipRect(renderer, nullptr);
}

std::vector<RaycastResult> CanvasSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<RaycastResult> hits;
    // Pointer positions count y from the bottom, layout rectangles from the top: on a screen 1920
    // high, y 1900 becomes 20.
    float px = screenPosition.x, py = Screen::height() - screenPosition.y;
    ScreenRect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (Canvas* canvas : SortedCanvases()) {
        Walk(canvas->gameObject(), WidgetLayout::ForCanvas(*canvas), Clip{screen, screen, {}},
             [&](GameObject& go, const LayoutNode& node, const Clip& masks) {
                 const ScreenRect& clip = masks.pointer;
                 if (!clip.Contains(px, py) || !node.rect.Contains(px, py)) return;
                 for (const auto& c : go.components()) {
                     auto* g = dynamic_cast<Graphic*>(c.get());
                     if (g && g->raycastTarget && g->isActiveAndEnabled()) {
                         hits.push_back({&go, g});
                         // One hit per object, however many graphics it carries.
                         break;
                     }
                 }
             },
             true);
    }
    std::reverse(hits.begin(), hits.end());  // drawn last is on top
    return hits;
}

void CanvasSystem::OnFrameBegin() {
    // With readInput off, samples come only from direct calls to ProcessPointer.
    if (!readInput) return;
    PointerSample s;
    s.position = Input::mousePosition();
    s.pressed = Input::GetMouseButtonDown(0);
    s.released = Input::GetMouseButtonUp(0);
    // The button is no longer held, yet no release was reported. Without this the press would stay
    // in progress.
    s.canceled = m_Down && !s.released && !Input::GetMouseButton(0);
    ProcessPointer(s);
}

void CanvasSystem::ProcessPointer(const PointerSample& sample) {
    m_Event.position = sample.position;
    // A cancelled press ends like a release, with pointer up and end of drag, but never clicks.
    if (sample.canceled && m_Down) {
        m_Down = false;
        if (auto* h = AsHandler(m_PressTarget)) h->OnPointerUp(m_Event);
        if (m_DragStarted)
            if (auto* h = AsHandler(m_DragTarget)) h->OnEndDrag(m_Event);
        m_PressTarget.Reset();
        m_DragTarget.Reset();
        m_DragStarted = false;
        return;
    }
    if (sample.pressed) {
        auto hits = RaycastAll(sample.position);
        GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
        // Claimed before any handler runs: a handler may hide or destroy everything under it.
        if (top) InputState::Get().ClaimPress(0);
        // Set even when nothing was hit; the targets are then empty and later samples of this
        // press call no handler.
        m_Down = true;
        m_DragStarted = false;
        m_EligibleForClick = true;
        m_Event.pressPosition = sample.position;
        // Both searches start from the topmost hit alone, so an object behind it gets nothing even
        // if the top one has no handler. They may find different components, such as a button
        // inside a draggable panel.
        m_PressTarget = FindHandler(top, false);
        m_DragTarget = FindHandler(top, true);
        if (auto* h = AsHandler(m_PressTarget)) h->OnPointerDown(m_Event);
    } else if (m_Down) {
        Vector2 d = sample.position - m_Event.pressPosition;
        if (!m_DragStarted && m_DragTarget && d.x * d.x + d.y * d.y >= EventSystem::kDragThreshold * EventSystem::kDragThreshold) {
            m_DragStarted = true;
            // The drag begins where the press was, not where the threshold was crossed. The OnDrag
            // below follows in the same sample with the current position, so the distance covered
            // so far is not lost.
            PointerEventData begin = m_Event;
            begin.position = m_Event.pressPosition;
            if (auto* h = AsHandler(m_DragTarget)) h->OnBeginDrag(begin);
            // A drag takes the press away from a button under the pointer.
            if (m_PressTarget != m_DragTarget) {
                if (auto* h = AsHandler(m_PressTarget)) h->OnPointerUp(m_Event);
                m_PressTarget.Reset();
                m_EligibleForClick = false;
            }
        }
        // Sent for each sample while dragging, even if the pointer has not moved.
        if (m_DragStarted)
            if (auto* h = AsHandler(m_DragTarget)) h->OnDrag(m_Event);
    }
    // Not an else branch: a sample that is both pressed and released goes through both parts and
    // can click at once.
    if (sample.released && m_Down) {
        m_Down = false;
        if (auto* h = AsHandler(m_PressTarget)) {
            h->OnPointerUp(m_Event);
            // Cast after OnPointerUp, so a target which that handler hid or destroyed is not found
            // and gets no click. The comparison with m_PressTarget also ensures that h still
            // exists when it is used again.
            auto hits = RaycastAll(sample.position);
            Behaviour* under = FindHandler(hits.empty() ? nullptr : hits.front().gameObject, false);
            if (m_EligibleForClick && under && under == m_PressTarget.Get()) h->OnPointerClick(m_Event);
        }
        if (m_DragStarted)
            if (auto* h = AsHandler(m_DragTarget)) h->OnEndDrag(m_Event);
        m_PressTarget.Reset();
        m_DragTarget.Reset();
        m_DragStarted = false;
    }
}

// ---- the static face ----

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    auto* s = Current();
    return s ? s->RaycastAll(screenPosition) : std::vector<RaycastResult>{};
}

bool EventSystem::IsPointerOverGameObject(Vector2 screenPosition) { return !RaycastAll(screenPosition).empty(); }

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(Input::mousePosition()); }

// Relies on the claim ProcessPointer makes for a press that hits a graphic, whether or not a
// handler takes it.
bool EventSystem::PressBeganOutsideInterface() { return !InputState::Get().PressClaimed(0); }

void EventSystem::ProcessPointer(const PointerSample& sample) {
    if (auto* s = Current()) s->ProcessPointer(sample);
}

void EventSystem::SetReadInput(bool read) {
    if (auto* s = Current()) s->readInput = read;
}

}  // namespace pellora
