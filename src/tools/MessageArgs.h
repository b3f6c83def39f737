#pragma once
// Payload of "UI_NetError": the text to show.
#include <string>

#include "platform/engine/Object.h"

namespace pellora {

class MessageArgs : public Object {
public:
    MessageArgs() = default;
    explicit MessageArgs(std::string text) : message(std::move(text)) {}
    std::string message;
};

}  // namespace pellora
