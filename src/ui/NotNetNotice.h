#pragma once
// The no-network notice: "UI_NotNet" shows it with a retry (the payload's `action`) and an optional
// close action. Retry and close both hide it first, then run their action; the notice keeps only
// the latest payload's actions. It stops observing when its object is destroyed.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Button.h"

namespace pellora {

class Object;

class NotNetNotice : public Behaviour {
public:
    Handle<Button> btn_Retry;
    Handle<Button> btn_Close;

    template <typename D>
    static void Describe(D& d) {
        d.Field("btn_Retry", &NotNetNotice::btn_Retry);
        d.Field("btn_Close", &NotNetNotice::btn_Close);
    }

    void Awake() override;
    void OnDestroy() override;

    bool IsShowing() const;

private:
    void OnNotNet(Object* payload);
    void OnRetryClick();
    void OnCloseClick();

    Delegate<void()> m_Action;
    Delegate<void()> m_CloseAction;
};

}  // namespace pellora
