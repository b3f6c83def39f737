#pragma once
// Plays by itself (--autoplay), as a player would: whenever the character stands still on a
// platform of a running game, it taps toward the next element of the main path. The tap goes
// through the input layer at the start of a frame, exactly where an input script's tap goes, at
// the fixed screen points (0.25, 0.50) for left and (0.75, 0.50) for right.
//
// Finding the next element: the platform the character stands on is the player's last hit
// platform; the bot looks up its position in the generator's recent main path (the last 64
// platforms, groups and spike platforms, without diamonds and side branches, in path order) and
// takes the element after it. Left of the current one means a left tap, otherwise a right tap.
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace pellora {

class PlatformSpawner;
class PlayerController;

class AutoplayBot {
public:
    static constexpr float kLeftX = 0.25f, kRightX = 0.75f, kTapY = 0.50f;

    // Adds the bot to the current engine's input system.
    static void Attach();

    // One frame's decision and input, at the start of the frame (before any behaviour runs).
    void Apply(double now);

    std::uint64_t taps() const { return m_Taps; }

private:
    enum class Side { None, Left, Right };
    // Which side leads to the next main-path element, or None when the player cannot hop now.
    Side Decide();
    bool Find();

    Handle<PlayerController> m_Player;
    Handle<PlatformSpawner> m_Spawner;
    bool m_Holding = false;         // pressed last frame, released in this one
    Handle<GameObject> m_TappedOn;  // the platform the last tap left from
    bool m_TapTaken = false;        // the player hopped since that tap
    int m_WaitFrames = 0;           // frames since that tap while still standing on it
    std::uint64_t m_Taps = 0;
};

}  // namespace pellora
