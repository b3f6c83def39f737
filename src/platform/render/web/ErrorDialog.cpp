#include "platform/render/ErrorDialog.h"

namespace pellora {

// The page is the browser's message box: what ends the program before its first frame reaches
// the player through the page's notice (the seam that knows the case says it in the browser's
// words), and the text is on standard error, the browser's console, too. A blocking alert() would
// hold up the page.
bool ErrorDialog::Show(const std::string&, const std::string&) {
    return false;
}

}  // namespace pellora
