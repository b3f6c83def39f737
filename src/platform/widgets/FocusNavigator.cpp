#include "platform/widgets/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputCapture.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/FocusGroup.h"
#include "platform/widgets/FocusRing.h"
#include "platform/widgets/WidgetLayout.h"

namespace pellora {

namespace {
const bool kFocusNavigatorRegistered = Engine::RegisterSystemFactory(
    FocusNavigator::kSystemOrder, [] { return std::make_unique<FocusNavigator>(); });

FocusNavigator* CurrentNavigator() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<FocusNavigator>() : nullptr;
}

bool Pressed(int key) {
    return Input::GetKeyDown(key);
}
bool PadPressed(SDL_GameControllerButton button) {
    return Input::GetPadButtonDown(button);
}

// The sorting order of the canvas a group lies on: its nearest active canvas, itself included.
int CanvasOrder(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>();
            canvas && canvas->isActiveAndEnabled())
            return canvas->sortingOrder;
    return std::numeric_limits<int>::min();
}

// Where an object lies in hierarchy order: its scene's place, then the sibling index of each
// object from its root down. Compared as sequences, an ancestor comes before its descendants.
bool HierarchyPlace(const GameObject& go, const std::vector<Scene*>& scenes, std::vector<int>& out) {
    out.clear();
    const auto scene = std::find(scenes.begin(), scenes.end(), go.scene());
    if (!go.scene() || scene == scenes.end()) return false;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeInHierarchy()) return false;
        const int index = t->GetSiblingIndex();
        // A root its scene no longer lists (on its way out) is not in the hierarchy.
        if (!t->parent() && index >= static_cast<int>(go.scene()->roots().size())) return false;
        out.push_back(index);
    }
    out.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(out.begin(), out.end());
    return true;
}

// The front group: the highest canvas, then the last in hierarchy order. Only the enabled groups
// are looked at, so a frame costs a few parent walks rather than a walk of every scene object.
FocusGroup* FindFrontGroup() {
    Engine* engine = Engine::TryCurrent();
    const auto& enabled = FocusGroup::Enabled();
    if (!engine || enabled.empty()) return nullptr;
    const std::vector<Scene*> scenes = engine->LiveScenes();
    FocusGroup* front = nullptr;
    int frontOrder = std::numeric_limits<int>::min();
    std::vector<int> frontPlace, place;
    for (FocusGroup* group : enabled) {
        // Only an object's first group counts.
        if (!group->isActiveAndEnabled() || group->gameObject().GetComponent<FocusGroup>() != group ||
            !HierarchyPlace(group->gameObject(), scenes, place))
            continue;
        const int order = CanvasOrder(group->gameObject());
        if (!front || order > frontOrder || (order == frontOrder && place > frontPlace)) {
            front = group;
            frontOrder = order;
            std::swap(frontPlace, place);
        }
    }
    return front;
}

bool Usable(const Button* b) {
    return b && b->interactable && b->isActiveAndEnabled();
}

void CollectButtons(GameObject& go, std::vector<Button*>& out) {
    if (!go.activeInHierarchy()) return;
    if (Button* b = go.GetComponent<Button>(); Usable(b)) out.push_back(b);
    for (Transform* child : go.transform().children()) CollectButtons(child->gameObject(), out);
}

// The first usable button of "path|path|..." (a panel that shows one of two buttons names both).
Button* ButtonAt(const FocusGroup& group, const std::string& paths) {
    size_t from = 0;
    while (from < paths.size()) {
        size_t bar = paths.find('|', from);
        if (bar == std::string::npos) bar = paths.size();
        Transform* t = group.transform().Find(paths.substr(from, bar - from));
        Button* b = t ? t->gameObject().GetComponent<Button>() : nullptr;
        if (Usable(b)) return b;
        from = bar + 1;
    }
    return nullptr;
}

bool Centre(const Button& b, Vector2& out) {
    LayoutNode node;
    if (!WidgetLayout::Resolve(b.gameObject(), node)) return false;
    out = {node.rect.x + node.rect.w * 0.5f, node.rect.y + node.rect.h * 0.5f};
    return true;
}

bool Within(const GameObject& go, const GameObject& root) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Whether something outside the group lies over the button's centre (the wait indicator of a
// higher canvas): the button is out of reach then, as it is for the pointer.
bool Covered(const Button& b, const FocusGroup& group) {
    Vector2 c;
    if (!Centre(b, c)) return true;
    const auto hits = EventSystem::RaycastAll({c.x, static_cast<float>(Screen::height()) - c.y});
    return !hits.empty() && !Within(*hits.front().gameObject, group.gameObject());
}

// The nearest button whose centre lies in the direction (screen pixels, y down), favouring those
// straight ahead over those off to the side.
Button* Nearest(Button* from, const std::vector<Button*>& buttons, Vector2 direction) {
    Vector2 origin;
    if (!Centre(*from, origin)) return nullptr;
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        Vector2 c;
        if (b == from || !Centre(*b, c)) continue;
        const Vector2 d = c - origin;
        const float ahead = d.x * direction.x + d.y * direction.y;
        const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
        if (ahead <= 1 || aside > ahead * 2) continue;
        const float score = ahead + aside * 2;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}
}  // namespace

FocusNavigator::FocusNavigator() {
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) render->AddPass(kRenderOrder, this);
}

void FocusNavigator::OnFrameBegin() {
    m_Across = 0;
    FocusGroup* front = FindFrontGroup();
    InputSystem::SetDirectionTaps(front == nullptr);
    if (front != m_Group.Get()) {
        Button* back = ChangeFront(front);
        m_Group = Handle<FocusGroup>(front);
        m_Focused = Handle<Button>(back);
        m_FrontSince = FocusGroup::enablings();
    }
    if (!front) return;
    std::vector<Button*> buttons;
    CollectButtons(front->gameObject(), buttons);
    if (!Usable(m_Focused.Get()) ||
        std::find(buttons.begin(), buttons.end(), m_Focused.Get()) == buttons.end()) {
        Button* first = ButtonAt(*front, front->firstSelected);
        m_Focused = Handle<Button>(first ? first : buttons.empty() ? nullptr : buttons.front());
    }
    if (InputCapture::active() || buttons.empty() || Covered(*m_Focused, *front)) return;
    FollowMouse(buttons);
    Step();
}

// The mouse moved over a button of the front group: the focus goes there, so the ring is the
// button's hover state too.
void FocusNavigator::FollowMouse(const std::vector<Button*>& buttons) {
    const Vector2 pointer = Input::mousePosition();
    const bool moved = pointer.x != m_LastPointer.x || pointer.y != m_LastPointer.y;
    m_LastPointer = pointer;
    if (!moved || Input::lastDevice() != InputDevice::Mouse) return;
    const auto hits = EventSystem::RaycastAll(pointer);
    if (hits.empty()) return;
    for (const Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
        if (Button* b = t->gameObject().GetComponent<Button>()) {
            if (std::find(buttons.begin(), buttons.end(), b) != buttons.end()) m_Focused = Handle<Button>(b);
            return;
        }
}

Button* FocusNavigator::ChangeFront(FocusGroup* front) {
    // Groups gone with their scene are forgotten; a long chain of panels keeps its last few.
    constexpr size_t kKept = 8;
    std::erase_if(m_OpenedFrom, [](const auto& entry) { return !entry.first.Get(); });
    const auto at = std::find_if(m_OpenedFrom.begin(), m_OpenedFrom.end(),
                                 [front](const auto& entry) { return entry.first.Get() == front; });
    if (front && at != m_OpenedFrom.end()) {
        // Back to where a panel was opened from: what was opened from the panels above it is gone.
        Button* back = at->second.Get();
        m_OpenedFrom.erase(at, m_OpenedFrom.end());
        return back;
    }
    // Opened from the group in front (over it or in its place), not uncovered by its closing.
    if (front && m_Group.Get() && front->enabledAt() > m_FrontSince) {
        m_OpenedFrom.emplace_back(m_Group, m_Focused);
        if (m_OpenedFrom.size() > kKept) m_OpenedFrom.erase(m_OpenedFrom.begin());
    }
    return nullptr;
}

void FocusNavigator::Step() {
    FocusGroup& group = *m_Group;
    std::vector<Button*> buttons;
    CollectButtons(group.gameObject(), buttons);
    Button* focused = m_Focused.Get();
    if (!focused) return;

    if (Pressed(SDLK_TAB)) {
        const bool back = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
        const auto at = std::find(buttons.begin(), buttons.end(), focused) - buttons.begin();
        const auto n = static_cast<std::ptrdiff_t>(buttons.size());
        m_Focused = Handle<Button>(buttons[static_cast<size_t>(((at + (back ? -1 : 1)) % n + n) % n)]);
        return;
    }
    const bool left = Pressed(SDLK_LEFT) || PadPressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    const bool right = Pressed(SDLK_RIGHT) || PadPressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const bool up = Pressed(SDLK_UP) || PadPressed(SDL_CONTROLLER_BUTTON_DPAD_UP);
    const bool down = Pressed(SDLK_DOWN) || PadPressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    if (!group.arrowsAcross) {
        m_Across = (right ? 1 : 0) - (left ? 1 : 0);
    } else if (left || right) {
        if (Button* next = Nearest(focused, buttons, {left ? -1.0f : 1.0f, 0}))
            m_Focused = Handle<Button>(next);
        return;
    }
    if (up || down) {
        if (Button* next = Nearest(focused, buttons, {0, up ? -1.0f : 1.0f}))
            m_Focused = Handle<Button>(next);
        return;
    }
    if (Pressed(SDLK_RETURN) || Pressed(SDLK_KP_ENTER) || Pressed(SDLK_SPACE) ||
        PadPressed(SDL_CONTROLLER_BUTTON_A)) {
        focused->onClick.Invoke();
        return;
    }
    if (Pressed(SDLK_ESCAPE) || PadPressed(SDL_CONTROLLER_BUTTON_B)) {
        if (Button* back = ButtonAt(group, group.backButton))
            back->onClick.Invoke();
        else if (group.backButton.empty())
            group.onBack.Invoke();
    }
}

void FocusNavigator::Render(SDL_Renderer* renderer) {
    Button* focused = m_Focused.Get();
    FocusGroup* group = m_Group.Get();
    if (!focused || !group || !Usable(focused) || InputCapture::active() || Covered(*focused, *group)) return;
    LayoutNode node;
    if (!WidgetLayout::Resolve(focused->gameObject(), node) || node.rect.Empty()) return;
    // A button as big as the screen (a dimming layer that closes its panel) needs no ring.
    if (node.rect.w >= 0.9f * static_cast<float>(Screen::width()) &&
        node.rect.h >= 0.9f * static_cast<float>(Screen::height()))
        return;
    // Sizes in canvas units, so the ring is as bold on every screen (and grows as its panel opens).
    FocusRing::Draw(renderer, SDL_FRect{node.rect.x, node.rect.y, node.rect.w, node.rect.h},
                    node.pixelsPerUnit.y);
}

Button* FocusNavigator::Focused() {
    FocusNavigator* n = CurrentNavigator();
    return n ? n->m_Focused.Get() : nullptr;
}

FocusGroup* FocusNavigator::FrontGroup() {
    FocusNavigator* n = CurrentNavigator();
    return n ? n->m_Group.Get() : nullptr;
}

int FocusNavigator::AcrossThisFrame() {
    FocusNavigator* n = CurrentNavigator();
    return n ? n->m_Across : 0;
}

}  // namespace pellora
