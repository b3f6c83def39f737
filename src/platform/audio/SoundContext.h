#pragma once
// Whether the sound's output may be made now. Always on the desktop. In the browser the page
// makes the sound's context, which takes tens of milliseconds: at the player's first gesture
// (before it the browser keeps sound off anyway) or while a slow download leaves the time for it,
// and never inside the program's start, whose frames would wait for it.
namespace pellora {

class SoundContext {
public:
    static bool Ready();
};

}  // namespace pellora
