#pragma once
// Lays its object out in the screen's safe area (Screen::safeAreaInsets) instead of its parent's
// whole rectangle: for the controls and readouts near the edges (a score, a pause or back button,
// a bar of buttons), which a phone's notch, rounded corners or system bars would cover otherwise.
// Backdrops and dimmers go without it and still fill the screen. With no insets (the desktop) it
// changes nothing.
#include "platform/engine/Behaviour.h"

namespace pellora {

class SafeArea : public Behaviour {};

}  // namespace pellora
