#include "platform/render/ErrorDialog.h"

#include <SDL.h>

namespace pellora {

bool ErrorDialog::Show(const std::string& title, const std::string& text) {
    // SDL allows this before SDL_Init: it opens its own connection to the display.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace pellora
