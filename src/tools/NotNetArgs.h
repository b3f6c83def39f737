#pragma once
// Payload of "UI_NotNet": `action` retries, `closeAction` closes the notice.
#include "platform/engine/Delegate.h"
#include "platform/engine/Object.h"

namespace pellora {

class NotNetArgs : public Object {
public:
    Delegate<void()> closeAction;
    Delegate<void()> action;
};

}  // namespace pellora
