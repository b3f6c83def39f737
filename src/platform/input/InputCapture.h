#pragma once
// Lets a full-screen overlay (the stand-in ad) take all input while it is on screen: as long as
// anyone holds the capture, Input reports no presses, releases, held buttons, touches or keys, so
// neither the game nor the interface underneath sees them. The holder reads the raw state through
// InputState. Whatever is down when the last holder lets go (the press on a close button) stays
// unseen until it is released and pressed again, so its release never reaches the game either.
// The pointer's position is not held back: it moves nothing by itself.
namespace pellora {

class InputCapture {
public:
    // `holder` is any non-null tag of the owner; acquiring twice is the same as once.
    static void Acquire(const void* holder);
    static void Release(const void* holder);
    static bool active();
};

}  // namespace pellora
