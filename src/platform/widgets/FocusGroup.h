#pragma once
// Marks a panel whose buttons take the keyboard and controller focus. Of the groups that are
// active, the front one (the highest canvas, then the last in hierarchy order: the panel drawn on
// top) holds the focus; its buttons are the active, interactable ones under it.
// firstSelected: the child path of the button focused when the group comes to the front (else its
// first button); "a|b" names two, the first usable one wins. backButton: the child path of the button that
// Escape or a controller's B presses (none: backing out does nothing here). arrowsAcross: whether Left and
// Right move the focus; a panel that uses them itself (the shop's row of skins) reads them from
// FocusNavigator instead. onBack: what Escape or B does in a group without a back button (the main
// menu asks whether to quit); its listeners run in the order they were added.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/Button.h"

namespace pellora {

class FocusGroup : public Behaviour {
public:
    std::string firstSelected;
    std::string backButton;
    bool arrowsAcross = true;
    ButtonClickedEvent onBack;

    ~FocusGroup() override;
    void OnEnable() override;
    void OnDisable() override;
    // The groups now active and enabled, in no particular order: the navigator looks for the front
    // one among these each frame rather than walking every scene object.
    static const std::vector<FocusGroup*>& Enabled();
    // When the group was last enabled, on a count of every group's enabling: a group enabled after
    // another came to the front was opened over it (or in its place).
    std::uint64_t enabledAt() const { return m_EnabledAt; }
    static std::uint64_t enablings();

    template <typename D>
    static void Describe(D& d) {
        d.Field("firstSelected", &FocusGroup::firstSelected);
        d.Field("backButton", &FocusGroup::backButton);
        d.Field("arrowsAcross", &FocusGroup::arrowsAcross);
    }

private:
    std::uint64_t m_EnabledAt = 0;
};

}  // namespace pellora
