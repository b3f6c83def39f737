/*
 * Turns a button's name into the screen point where a scripted click presses. Find searches the
 * live scenes, resolves the button's layout, then checks which handler a press at its centre would
 * reach. It returns the point only if that handler is the button itself; each refusal leaves its
 * reason in why. Static initialisation hands Find to ScriptedInput.
 */
#include "platform/widgets/ClickTarget.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputCapture.h"
#include "platform/input/ScriptedInput.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/WidgetLayout.h"

namespace pellora {

namespace {
// Depth first, parent before children. An inactive object ends the search of its subtree, but a
// namesake without a usable button does not, so a later one can still be found.
Button* FindButton(GameObject& go, const std::string& name) {
    if (!go.activeInHierarchy()) return nullptr;
    if (go.name() == name)
        if (Button* b = go.GetComponent<Button>(); b && b->interactable && b->isActiveAndEnabled()) return b;
    for (Transform* child : go.transform().children())
        if (Button* b = FindButton(child->gameObject(), name)) return b;
    return nullptr;
}

// The handler a press at that point reaches: as the event system picks it.
const Behaviour* PressHandlerAt(Vector2 position) {
    auto hits = EventSystem::RaycastAll(position);
    if (hits.empty()) return nullptr;
    // Only the topmost hit counts: if neither it nor a parent handles presses, the result is null
    // even when a lower hit would.
    for (Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && c->isActiveAndEnabled() && h->HandlesPress())
                return c.get();
    return nullptr;
}

const bool kInstalled = [] {
    ScriptedInput::SetClickResolver(&ClickTarget::Find);
    return true;
}();
}  // namespace

std::optional<Vector2> ClickTarget::Find(const std::string& name, std::string& why) {
    if (InputCapture::active()) {
        why = "a full-screen overlay holds the input";
        return std::nullopt;
    }
    Engine* engine = Engine::TryCurrent();
    Button* button = nullptr;
    if (engine)
        for (Scene* scene : engine->LiveScenes())
            for (GameObject* root : scene->roots())
                if (!button) button = FindButton(*root, name);
    if (!button) {
        why = "no active, interactable button of that name";
        return std::nullopt;
    }
    LayoutNode node;
    if (!WidgetLayout::Resolve(button->gameObject(), node)) {
        why = "the button is not on a canvas";
        return std::nullopt;
    }
    // Layout y runs down and pointer y runs up: on a screen 1000 high, a rect at y 100 with height
    // 40 gives 1000 - 120 = 880.
    const Vector2 centre{node.rect.x + node.rect.w / 2,
                         static_cast<float>(Screen::height()) - (node.rect.y + node.rect.h / 2)};
    const Behaviour* reached = PressHandlerAt(centre);
    if (reached != button) {
        auto hits = EventSystem::RaycastAll(centre);
        why = "its centre is covered by " +
              (hits.empty() ? std::string("nothing that takes presses") : hits.front().gameObject->name());
        return std::nullopt;
    }
    return centre;
}

}  // namespace pellora
