#pragma once
// Where a scripted "click NAME" presses: the centre of the first active, interactable button (in
// hierarchy order) whose object is named NAME, provided nothing else catches the pointer there and
// no full-screen overlay holds the input.
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace pellora {

class ClickTarget {
public:
    // Screen pixels, origin bottom left; empty with the reason when there is no such button or it
    // is covered.
    static std::optional<Vector2> Find(const std::string& name, std::string& why);
};

}  // namespace pellora
