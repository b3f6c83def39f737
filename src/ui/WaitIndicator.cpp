/*
 * Shows or hides its own object when a dispatcher event asks, and turns an optional spinner by
 * real time. Awake subscribes and then hides the object; OnDestroy unsubscribes with the same
 * object and event name.
 */
#include "ui/WaitIndicator.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tools/Dispatcher.h"
#include "tools/EventName.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(WaitIndicator)

void WaitIndicator::Awake() {
    Dispatcher::Instance().AddObserver(&gameObject(), EventName::UI_ShowOrHideWait,
                                       Dispatcher::Callback(this, &WaitIndicator::OnShowOrHideWait));
    gameObject().SetActive(false);
}

void WaitIndicator::OnDestroy() {
    Dispatcher::Instance().RemoveObserver(&gameObject(), EventName::UI_ShowOrHideWait);
}

void WaitIndicator::Update() {
    if (GameObject* go = spinner.Get()) {
        Transform& t = go->transform();
        // Unscaled time keeps the spinner turning when the game's time scale is 0; at -270 degrees
        // per second a 0.1 s frame adds -27.
        t.SetLocalRotation(t.localRotation() + degreesPerSecond * Time::unscaledDeltaTime());
    }
}

bool WaitIndicator::IsShowing() const {
    return gameObject().activeSelf();
}

void WaitIndicator::OnShowOrHideWait(Object* payload) {
    auto* param = dynamic_cast<Dispatcher::Param*>(payload);
    if (!param) throw InvalidCastError("UI_ShowOrHideWait: the payload is not a Dispatcher.Param");
    // Every value but 1 hides the object.
    gameObject().SetActive(param->intValue == 1);
}

}  // namespace pellora
