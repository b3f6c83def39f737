#pragma once
// A message box for an error that ends the program before its window opens: a player who started
// the game from a menu sees no terminal.
#include <string>

namespace pellora {

class ErrorDialog {
public:
    // Shows the text and waits until the player closes the box; false when no box could be shown
    // (no display), which the caller need not mind: the text is on standard error too.
    static bool Show(const std::string& title, const std::string& text);
};

}  // namespace pellora
