/*
 * Turns a UI_NotNet notification into a visible notice and gives control back through the
 * delegates the payload carried. OnNotNet stores both and switches the object on; either button
 * hides it, empties both delegates and runs its own.
 */
#include "ui/NotNetNotice.h"

#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "tools/Dispatcher.h"
#include "tools/EventName.h"
#include "tools/NotNetArgs.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(NotNetNotice)

void NotNetNotice::Awake() {
    btn_Retry->onClick.AddListener(this, &NotNetNotice::OnRetryClick);
    btn_Close->onClick.AddListener(this, &NotNetNotice::OnCloseClick);
    // Registered under this game object, the key OnDestroy removes it by, and before the object is
    // switched off, since the notification must find it while hidden.
    Dispatcher::Instance().AddObserver(&gameObject(), EventName::UI_NotNet,
                                       Dispatcher::Callback(this, &NotNetNotice::OnNotNet));
    gameObject().SetActive(false);
}

void NotNetNotice::OnDestroy() {
    Dispatcher::Instance().RemoveObserver(&gameObject(), EventName::UI_NotNet);
}

bool NotNetNotice::IsShowing() const {
    return gameObject().activeSelf();
}

void NotNetNotice::OnNotNet(Object* payload) {
    auto* args = dynamic_cast<NotNetArgs*>(payload);
    // A null payload ends here too, because dynamic_cast of null gives null. The throw comes
    // before any change, so an earlier notice keeps its actions.
    if (!args) throw InvalidCastError("UI_NotNet: the payload is not a NotNetArgs");
    m_Action = args->action;
    m_CloseAction = args->closeAction;
    gameObject().SetActive(true);
}

void NotNetNotice::OnRetryClick() {
    gameObject().SetActive(false);
    // Taken out first: the retry may fail again and hand the notice a new action.
    Delegate<void()> action = std::exchange(m_Action, {});
    // Dropped before the call as well: clearing it afterwards would wipe the close action of a
    // notice raised by the retry itself.
    m_CloseAction = {};
    if (action) action();
}

void NotNetNotice::OnCloseClick() {
    gameObject().SetActive(false);
    Delegate<void()> close = std::exchange(m_CloseAction, {});
    m_Action = {};
    // Without a close action the button merely hides the notice.
    if (close) close();
}

}  // namespace pellora
