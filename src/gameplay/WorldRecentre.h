#pragma once
// Keeps a long run near the world's origin. Positions are single-precision floats: near y = 2^16
// they no longer hold the path's steps and the character misses a platform. So once the camera
// has climbed the spawner's recentre height, the camera, the character, every pooled object and
// the path ahead move down by that height together, between hops (the character resting, no hop
// tween running, which holds absolute targets). The height is a power of two, so the move is exact
// for everything within half to twice that height: what is in view is where it was, relative to
// the rest. Reports add the moved distance back.
namespace pellora {

class PlatformSpawner;

class WorldRecentre {
public:
    // Moves the world down when it is due; returns whether it did.
    static bool IfDue(PlatformSpawner& spawner);
};

}  // namespace pellora
