#pragma once
// Marks a panel whose buttons take the keyboard and controller focus. Of the groups that are
// active, the front one (the highest canvas, then the last in hierarchy order: the panel drawn on
// top) holds the focus; its buttons are the active, interactable ones under it.
// firstSelected: the child path of the button focused when the group comes to the front (else its
// first button); "a|b" names two, the first usable one wins. backButton: the child path of the button that
// Escape or a controller's B presses (none: backing out does nothing here). arrowsAcross: whether Left and
// Right move the focus; a panel that uses them itself (the shop's row of skins) reads them from
// FocusNavigator instead.
#include <string>

#include "platform/engine/Behaviour.h"

namespace pellora {

class FocusGroup : public Behaviour {
public:
    std::string firstSelected;
    std::string backButton;
    bool arrowsAcross = true;

    template <typename D>
    static void Describe(D& d) {
        d.Field("firstSelected", &FocusGroup::firstSelected);
        d.Field("backButton", &FocusGroup::backButton);
        d.Field("arrowsAcross", &FocusGroup::arrowsAcross);
    }
};

}  // namespace pellora
